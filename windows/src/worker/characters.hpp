// Which translated units the word tracker refuses as characters.
#pragma once

namespace pellix {

// C0 and C1 control characters, DEL included (Tab and Escape among them).
constexpr bool is_control_character(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

constexpr bool is_surrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace pellix
