#include "install/folder_tree_win32.hpp"

#include "base/win32_resource.hpp"
#include "install/detached_process_win32.hpp"
#include "install/folder_removal.hpp"

#include <vector>

namespace pellix {
namespace {

void close_find(HANDLE h) noexcept {
    FindClose(h);
}
using unique_find = unique_resource<HANDLE, close_find, detail::invalid_handle_value>;

bool is_folder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool is_link(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

void delete_file(const std::wstring& path) {
    // A read-only file refuses DeleteFileW until the attribute is cleared.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

void remove_contents(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    const HANDLE found = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    const unique_find search(found);
    if (!search) {
        return;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::wstring path = folder + L"\\" + name;
        if (!is_folder(entry.dwFileAttributes)) {
            delete_file(path);
        } else if (is_link(entry.dwFileAttributes)) {
            RemoveDirectoryW(path.c_str());
        } else {
            remove_contents(path);
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            RemoveDirectoryW(path.c_str());
        }
    } while (FindNextFileW(search.get(), &entry));
}

std::wstring system_folder() {
    std::wstring folder(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    folder.resize(length < folder.size() ? length : 0);
    return folder;
}

} // namespace

DWORD create_folders(const std::wstring& folder) {
    // Each leading part in turn; parts that exist already are passed over.
    for (std::size_t end = folder.find_first_of(L"\\/", 3); end != std::wstring::npos;
         end = folder.find_first_of(L"\\/", end + 1)) {
        CreateDirectoryW(folder.substr(0, end).c_str(), nullptr);
    }
    if (CreateDirectoryW(folder.c_str(), nullptr)) {
        return ERROR_SUCCESS;
    }
    const DWORD error = GetLastError();
    return is_folder(GetFileAttributesW(folder.c_str())) ? ERROR_SUCCESS : error;
}

void remove_folder_tree(const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (!is_folder(attributes)) {
        return;
    }
    if (!is_link(attributes)) {
        remove_contents(folder);
    }
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(folder.c_str());
}

void start_deferred_removal(const std::wstring& folder) {
    // The system's own cmd.exe, not whatever a search would find first (the
    // folder of the running executable is searched before the system folder),
    // and started in the system folder so that its working directory does not
    // hold the folder it removes.
    const std::wstring system = system_folder();
    if (system.empty()) {
        return;
    }
    start_detached(system + L"\\cmd.exe", L"cmd " + deferred_removal_argument(folder), system,
                   CREATE_NO_WINDOW);
}

} // namespace pellix
