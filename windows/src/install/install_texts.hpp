// File: install/install_texts.hpp
// The texts of the two message boxes install and uninstall show.
#pragma once

#include <string>
#include <string_view>

namespace pellix {

inline constexpr wchar_t INSTALL_MESSAGE_TITLE[] = L"Pellix";
inline constexpr wchar_t UNINSTALLED_TEXT[] = L"Pellix has been removed from this PC.";
inline constexpr std::wstring_view INSTALL_FAILED_PREFIX = L"Pellix couldn't install itself: ";
inline constexpr std::wstring_view SHORTCUT_ERROR_PREFIX = L"Start-menu shortcut: ";

inline std::wstring install_failed_text(std::wstring_view reason) {
    std::wstring text(INSTALL_FAILED_PREFIX);
    text += reason;
    return text;
}

} // namespace pellix
