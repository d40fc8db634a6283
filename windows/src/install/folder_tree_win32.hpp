// Creating and removing the install and data folders, and the deferred removal
// of a folder that the running executable lives in.
#pragma once

#include <windows.h>

#include <string>

namespace pellix {

// Creates the folder and any missing parents. Returns ERROR_SUCCESS when the
// folder exists afterwards, otherwise the error that stopped it.
DWORD create_folders(const std::wstring& folder);

// Removes the folder with everything in it, as far as it can: a file that
// cannot be deleted stays, the rest goes. Links to folders (junctions,
// symbolic links) are removed themselves, never followed. Failures are ignored.
void remove_folder_tree(const std::wstring& folder);

// Starts "cmd" without a console window to remove the folder about two
// seconds from now, and does not wait for it. Failures are ignored.
void start_deferred_removal(const std::wstring& folder);

} // namespace pellix
