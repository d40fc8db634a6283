// UTF-8 decoding, validation and encoding, and UTF-8 <-> UTF-16 conversion.
// Every malformed byte stands for itself: it decodes as one invalid unit, so
// walking a text forwards or backwards always sees the same sequence of units.
#include "pellix/unicode.hpp"

#include <cstdint>

namespace pellix::unicode {
namespace {

constexpr char32_t MAX_CODE_POINT = 0x10FFFF;

bool is_continuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

bool is_surrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

constexpr Decoded INVALID_BYTE{REPLACEMENT_CHARACTER, 1, false};

} // namespace

Decoded decode_utf8(std::string_view text) {
    if (text.empty()) {
        return Decoded{REPLACEMENT_CHARACTER, 0, false};
    }
    const auto lead = static_cast<std::uint8_t>(text[0]);
    if (lead < 0x80) {
        return Decoded{lead, 1, true};
    }
    // The allowed range of the second byte excludes overlong forms (E0, F0),
    // surrogates (ED) and code points above U+10FFFF (F4) without decoding first.
    std::size_t length = 0;
    std::uint8_t second_min = 0x80;
    std::uint8_t second_max = 0xBF;
    char32_t code_point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
        if (lead == 0xE0) {
            second_min = 0xA0;
        } else if (lead == 0xED) {
            second_max = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
        if (lead == 0xF0) {
            second_min = 0x90;
        } else if (lead == 0xF4) {
            second_max = 0x8F;
        }
    } else {
        return INVALID_BYTE;
    }
    if (text.size() < length) {
        return INVALID_BYTE;
    }
    const auto second = static_cast<std::uint8_t>(text[1]);
    if (second < second_min || second > second_max) {
        return INVALID_BYTE;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (!is_continuation(byte)) {
            return INVALID_BYTE;
        }
        code_point = (code_point << 6) | (byte & 0x3F);
    }
    return Decoded{code_point, length, true};
}

bool is_valid_utf8(std::string_view text) {
    while (!text.empty()) {
        if (static_cast<std::uint8_t>(text[0]) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        const Decoded decoded = decode_utf8(text);
        if (!decoded.valid) {
            return false;
        }
        text.remove_prefix(decoded.length);
    }
    return true;
}

void append_utf8(std::string& out, char32_t code_point) {
    if (code_point > MAX_CODE_POINT || is_surrogate(code_point)) {
        code_point = REPLACEMENT_CHARACTER;
    }
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

std::size_t count_code_points(std::string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        text.remove_prefix(decode_utf8(text).length);
        ++count;
    }
    return count;
}

std::size_t last_code_point_length(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    // Step back over at most three continuation bytes to a lead byte; the tail
    // is one code point only if that lead byte's sequence ends exactly at the end.
    const std::size_t limit = text.size() < 4 ? text.size() : 4;
    for (std::size_t length = 1; length <= limit; ++length) {
        const auto byte = static_cast<std::uint8_t>(text[text.size() - length]);
        if (!is_continuation(byte)) {
            const Decoded decoded = decode_utf8(text.substr(text.size() - length));
            return decoded.valid && decoded.length == length ? length : 1;
        }
    }
    return 1;
}

Decoded decode_last_utf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // An invalid tail decodes as one invalid byte, matching its length of 1.
    return decode_utf8(text.substr(text.size() - last_code_point_length(text)));
}

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Decoded decoded = decode_utf8(text);
        text.remove_prefix(decoded.length);
        const char32_t c = decoded.code_point;
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        char32_t c = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        append_utf8(out, c); // a surrogate left over here is unpaired: U+FFFD
    }
    return out;
}

} // namespace pellix::unicode
