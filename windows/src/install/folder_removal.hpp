// How the uninstall procedure removes the install folder. A running program
// cannot delete its own executable, so when it runs from inside the folder a
// "cmd" started without a console waits about two seconds (three pings) and
// removes the folder after the process has exited. cmd reads its command line
// with its own rules, so a folder whose path holds a character cmd would act
// on is never handed to it; that folder is removed directly, as far as it can
// be while the process runs.
#pragma once

#include <string>
#include <string_view>

namespace pellix {

enum class FolderRemoval {
    Deferred, // start "cmd" with deferred_removal_argument and do not wait
    Direct,   // remove the folder and its contents now
};

// True when the folder holds none of the characters % ^ " & | < >.
bool cmd_can_carry(std::wstring_view folder);

FolderRemoval choose_folder_removal(std::wstring_view install_folder, bool running_inside);

// The one argument for "cmd", passed verbatim:
// /c ping -n 3 127.0.0.1 >nul & rmdir /s /q "<folder>"
std::wstring deferred_removal_argument(std::wstring_view install_folder);

} // namespace pellix
