// UTF-8 text as the wide strings the Windows calls take and back, for the
// Windows files only (wchar_t is 16 bits there). Invalid sequences become U+FFFD.
#pragma once

#include "pellix/unicode.hpp"

#include <string>
#include <string_view>

namespace pellix {

inline std::wstring wide_text(std::string_view utf8) {
    const std::u16string units = unicode::utf8_to_utf16(utf8);
    return std::wstring(units.begin(), units.end());
}

// A wide string a Windows call gave, as UTF-8.
inline std::string utf8_text(std::wstring_view wide) {
    return unicode::utf16_to_utf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

} // namespace pellix
