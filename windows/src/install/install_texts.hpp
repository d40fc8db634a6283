// The texts of the message boxes install and uninstall show.
#pragma once

#include <string>
#include <string_view>

namespace pellix {

inline constexpr wchar_t INSTALL_MESSAGE_TITLE[] = L"Pellix";
inline constexpr wchar_t UNINSTALLED_TEXT[] = L"Pellix has been removed from this PC.";
inline constexpr std::wstring_view INSTALL_FAILED_PREFIX = L"Pellix couldn't install itself: ";
inline constexpr std::wstring_view SHORTCUT_ERROR_PREFIX = L"Start-menu shortcut: ";

// Asked before an uninstall that is not silent, naming what goes: the data
// folder's path when it is known.
inline std::wstring uninstall_question_text(std::wstring_view data_folder) {
    std::wstring text = L"Remove Pellix from this PC?\n\n"
                        L"This removes the program, its Start-menu shortcut and its start with "
                        L"Windows, and deletes the words Pellix has learned, the apps you told it "
                        L"to leave alone and its settings";
    if (!data_folder.empty()) {
        text += L" (the folder ";
        text += data_folder;
        text += L")";
    }
    text += L".";
    return text;
}

inline std::wstring install_failed_text(std::wstring_view reason) {
    std::wstring text(INSTALL_FAILED_PREFIX);
    text += reason;
    return text;
}

} // namespace pellix
