// File: worker/characters.hpp
// How the word tracker classifies one typed character.
#pragma once

namespace pellix {

// The characters whose typing ends a word and may start a correction:
// space ! , . : ; ?  (Enter and Tab never do.)
constexpr bool is_separator(char32_t c) {
    return c == U' ' || c == U'!' || c == U',' || c == U'.' || c == U':' || c == U';' || c == U'?';
}

// C0 and C1 control characters, DEL included (Tab and Escape among them).
constexpr bool is_control_character(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

constexpr bool is_surrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

constexpr bool is_ascii_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

} // namespace pellix
