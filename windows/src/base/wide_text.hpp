// File: main/wide_text.hpp
// UTF-8 text as the wide strings the Windows calls take, for the Windows
// files only (wchar_t is 16 bits there). Invalid sequences become U+FFFD.
#pragma once

#include "pellix/unicode.hpp"

#include <string>
#include <string_view>

namespace pellix {

inline std::wstring wide_text(std::string_view utf8) {
    const std::u16string units = unicode::utf8_to_utf16(utf8);
    return std::wstring(units.begin(), units.end());
}

} // namespace pellix
