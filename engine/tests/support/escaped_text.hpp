// Printable forms of test inputs, so that parameterised test names stay ASCII.
#pragma once

#include <string>
#include <string_view>

namespace pellix::testing_support {

// Bytes outside printable ASCII are written as \xHH.
inline std::string escaped(std::string_view text) {
    constexpr std::string_view DIGITS = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += DIGITS[byte >> 4];
            out += DIGITS[byte & 15];
        }
    }
    return out;
}

} // namespace pellix::testing_support
