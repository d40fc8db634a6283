// UTF-8 and UTF-16 conversion and the few Unicode properties the program needs
// (White_Space, Alphabetic, numeric general categories, full lowercase mapping),
// from tables generated out of the Unicode Character Database.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pellix::unicode {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// One code point decoded from the front of a UTF-8 text.
struct Decoded {
    char32_t code_point = 0; // REPLACEMENT_CHARACTER when the sequence is invalid
    std::size_t length = 0;  // bytes consumed, at least 1 for a non-empty input
    bool valid = false;
};

// Decodes the first code point; invalid, overlong, surrogate or truncated
// sequences give valid = false and consume one byte.
Decoded decode_utf8(std::string_view text);
bool is_valid_utf8(std::string_view text);
void append_utf8(std::string& out, char32_t code_point);
// Number of code points (invalid bytes count one each).
std::size_t count_code_points(std::string_view text);
// Byte length of the last code point of a non-empty text (1 for an invalid tail).
std::size_t last_code_point_length(std::string_view text);
// The last code point of a non-empty text; `length` is last_code_point_length.
Decoded decode_last_utf8(std::string_view text);

// UTF-16 at the platform boundary; unpaired surrogates and invalid UTF-8 become U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);

bool is_white_space(char32_t c);
bool is_alphabetic(char32_t c);
// General category Nd, Nl or No.
bool is_numeric(char32_t c);
// Letter, digit or other number: ASCII letters and digits, Alphabetic, Nd/Nl/No.
bool is_alphanumeric(char32_t c);

// Full lowercase mapping (one code point may lower to several); invalid bytes are copied through.
std::string to_lower(std::string_view text);

// The text without leading and trailing White_Space characters.
std::string_view trim_white_space(std::string_view text);

// Version of the Unicode Character Database the property tables come from, as "15.0.0".
std::string_view unicode_version();

} // namespace pellix::unicode
