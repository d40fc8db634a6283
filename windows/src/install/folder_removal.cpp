/*
 * Decides whether cmd can remove the install folder later, and builds the argument for it.
 */
#include "install/folder_removal.hpp"

namespace pellix {

bool cmd_can_carry(std::wstring_view folder) {
    return folder.find_first_of(L"%^\"&|<>") == std::wstring_view::npos;
}

FolderRemoval choose_folder_removal(std::wstring_view install_folder, bool running_inside) {
    // With `running_inside` true, C:\Tools\Pellix gives Deferred, but C:\R&D\Pellix gives Direct
    // because of its &.
    return running_inside && cmd_can_carry(install_folder) ? FolderRemoval::Deferred
                                                           : FolderRemoval::Direct;
}

std::wstring deferred_removal_argument(std::wstring_view install_folder) {
    std::wstring argument = L"/c ping -n 3 127.0.0.1 >nul & rmdir /s /q \"";
    argument += install_folder;
    argument += L'"';
    return argument;
}

} // namespace pellix
