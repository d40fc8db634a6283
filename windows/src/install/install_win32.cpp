// The start-up hand-over and the install and uninstall procedures. Both run on
// the main thread before any window, hook or lock exists, and end the process.
#include "install/install_win32.hpp"

#include "base/executable_path_win32.hpp"
#include "base/product_info.hpp"
#include "base/win32_resource.hpp"
#include "install/detached_process_win32.hpp"
#include "install/folder_removal.hpp"
#include "install/folder_tree_win32.hpp"
#include "install/install_paths.hpp"
#include "install/install_texts.hpp"
#include "install/shortcut_win32.hpp"
#include "install/start_action.hpp"
#include "install/system_text_win32.hpp"
#include "install/uninstall_entry.hpp"
#include "state/run_value_win32.hpp"

#include <windows.h>

#include <objbase.h>

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace pellix {
namespace {

constexpr int COPY_ATTEMPTS = 50;
constexpr DWORD COPY_RETRY_INTERVAL_MS = 100;

std::wstring environment_value(const wchar_t* name) {
    std::wstring value;
    for (DWORD size = 256;;) {
        value.resize(size);
        const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
        if (length < size) {
            value.resize(length); // 0 when unset
            return value;
        }
        size = length;
    }
}

InstallLocations current_locations() {
    return install_locations(environment_value(L"LOCALAPPDATA"), environment_value(L"APPDATA"));
}

// The final path the file system reports for an open handle to the file.
std::optional<std::wstring> final_path(const std::filesystem::path& path) {
    // No access rights are asked for, so a running executable or a file that
    // another process holds open is still resolved.
    const unique_file file(
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        return std::nullopt;
    }
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(
            file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            return std::nullopt;
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length); // the size needed, terminating NUL included
    }
}

void show_message(const std::wstring& text, UINT icon) {
    MessageBoxW(nullptr, text.c_str(), INSTALL_MESSAGE_TITLE, MB_OK | icon);
}

int install_failed(bool silent, std::wstring_view reason) {
    if (!silent) {
        show_message(install_failed_text(reason), MB_ICONERROR);
    }
    return 1;
}

// The copied bytes reach the disk before the file is renamed into place, so
// that a power cut right after the rename cannot leave an empty installed
// file. Best effort: a file that cannot be flushed is still put in place.
void flush_to_disk(const std::wstring& path) {
    const unique_file file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
        FlushFileBuffers(file.get());
    }
}

// Puts the running executable in place of the installed one without ever
// leaving a half-written file there: it is copied beside the target under a
// temporary name, then renamed over the target in one step. A failing step
// is retried, 50 attempts in all, 100 ms apart (the running copy that was
// asked to close may still hold the target for a moment). Returns the last
// error, ERROR_SUCCESS once the new file is in place; on failure the
// temporary file is gone and the target is as it was.
DWORD replace_installed_file(const std::wstring& source, const InstallLocations& locations) {
    std::wstring temporary(MAX_PATH, L'\0');
    if (GetTempFileNameW(locations.install_folder->c_str(), L"Pel", 0, temporary.data()) == 0) {
        const DWORD error = GetLastError();
        return error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error;
    }
    temporary.resize(temporary.find(L'\0'));
    const std::wstring& target = *locations.install_path;
    DWORD error = ERROR_SUCCESS;
    bool copied = false;
    for (int attempt = 1; attempt <= COPY_ATTEMPTS; ++attempt) {
        if (!copied && CopyFileW(source.c_str(), temporary.c_str(), FALSE)) {
            copied = true;
            flush_to_disk(temporary);
        }
        if (copied && MoveFileExW(temporary.c_str(), target.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return ERROR_SUCCESS;
        }
        error = GetLastError();
        if (attempt < COPY_ATTEMPTS) {
            Sleep(COPY_RETRY_INTERVAL_MS);
        }
    }
    DeleteFileW(temporary.c_str());
    return error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error;
}

HRESULT create_start_menu_shortcut(const InstallLocations& locations) {
    const com_apartment apartment(
        COINIT_APARTMENTTHREADED); // a failure shows as the link object's own failure
    return save_shortcut(*locations.shortcut_path, *locations.install_path, PRODUCT_DESCRIPTION);
}

// Single values that cannot be written are left out; the entry is optional.
void write_uninstall_entry(const InstallLocations& locations) {
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, UNINSTALL_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE, nullptr, &opened, nullptr) != ERROR_SUCCESS) {
        return;
    }
    const unique_hkey key(opened);
    for (const RegistryValue& value :
         uninstall_entry_values(*locations.install_path, *locations.install_folder)) {
        if (const auto* text = std::get_if<std::wstring>(&value.data)) {
            RegSetValueExW(key.get(), value.name.c_str(), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(text->c_str()),
                           static_cast<DWORD>((text->size() + 1) * sizeof(wchar_t)));
        } else {
            const DWORD number = std::get<std::uint32_t>(value.data);
            RegSetValueExW(key.get(), value.name.c_str(), 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&number), sizeof(number));
        }
    }
}

// The installed copy runs in the install folder, so that it holds no other
// folder open (the download folder, say).
DWORD start_installed_copy(const InstallLocations& locations, bool background) {
    std::wstring command_line = L"\"" + *locations.install_path + L"\"";
    if (background) {
        command_line += L" --background";
    }
    return start_detached(*locations.install_path, std::move(command_line),
                          *locations.install_folder, 0);
}

int install(const std::wstring& running_executable, bool silent) {
    const std::wstring localappdata = environment_value(L"LOCALAPPDATA");
    const std::wstring appdata = environment_value(L"APPDATA");
    if (const auto reason = missing_location_reason(localappdata, appdata)) {
        return install_failed(silent, *reason);
    }
    const InstallLocations locations = install_locations(localappdata, appdata);
    const bool was_running = close_running_instance();
    // A copy that was running before is back in the tray after a failure:
    // the old file when it could not be replaced, else the new one.
    const auto failed = [&](std::wstring_view reason) {
        if (was_running &&
            GetFileAttributesW(locations.install_path->c_str()) != INVALID_FILE_ATTRIBUTES) {
            start_installed_copy(locations, true);
        }
        return install_failed(silent, reason);
    };
    if (const DWORD error = create_folders(*locations.install_folder); error != ERROR_SUCCESS) {
        return failed(system_error_text_of(error));
    }
    if (const DWORD error = replace_installed_file(running_executable, locations);
        error != ERROR_SUCCESS) {
        return failed(system_error_text_of(error));
    }
    if (const HRESULT result = create_start_menu_shortcut(locations); FAILED(result)) {
        return failed(std::wstring(SHORTCUT_ERROR_PREFIX) + system_error_text(result));
    }
    write_uninstall_entry(locations);
    if (const DWORD error = start_installed_copy(locations, silent); error != ERROR_SUCCESS) {
        return install_failed(silent, system_error_text_of(error));
    }
    return 0;
}

void delete_shortcut(const std::wstring& path) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

// Yes or No, No the default: an Enter pressed by habit keeps the learned words.
bool user_confirms_uninstall(const InstallLocations& locations) {
    const std::wstring text =
        uninstall_question_text(locations.data_folder ? *locations.data_folder : L"");
    return MessageBoxW(nullptr, text.c_str(), INSTALL_MESSAGE_TITLE,
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// Unless silent, asks first; a No leaves everything as it is (exit code
// ERROR_CANCELLED). Every step is attempted whatever happened before; only
// locations that are known as absolute folders are touched.
int uninstall(bool silent) {
    const InstallLocations locations = current_locations();
    if (!silent && !user_confirms_uninstall(locations)) {
        return ERROR_CANCELLED;
    }
    close_running_instance();
    set_start_with_windows(false);
    if (locations.shortcut_path) {
        delete_shortcut(*locations.shortcut_path);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, UNINSTALL_KEY);
    if (locations.data_folder) {
        remove_folder_tree(*locations.data_folder);
    }
    if (!silent) {
        show_message(UNINSTALLED_TEXT, MB_ICONINFORMATION);
    }
    if (!locations.install_folder) {
        return 0;
    }
    const std::optional<std::wstring> running = running_executable_path();
    const bool inside = running && is_inside_folder(*running, *locations.install_folder);
    if (choose_folder_removal(*locations.install_folder, inside) == FolderRemoval::Deferred) {
        start_deferred_removal(*locations.install_folder);
    } else {
        remove_folder_tree(*locations.install_folder);
    }
    return 0;
}

} // namespace

std::optional<std::filesystem::path> installed_executable_path() {
    if (auto path = current_locations().install_path) {
        return std::filesystem::path(std::move(*path));
    }
    return std::nullopt;
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::optional<std::wstring> first = final_path(a);
    if (!first) {
        return false;
    }
    const std::optional<std::wstring> second = final_path(b);
    return second && path_components(*first) == path_components(*second);
}

void run_install_or_uninstall(const StartOptions& options) {
    std::optional<std::wstring> running;
    const StartAction action = start_action(options, [&running]() -> std::optional<bool> {
        running = running_executable_path();
        if (!running) {
            return std::nullopt;
        }
        const std::optional<std::filesystem::path> installed = installed_executable_path();
        return installed && same_file(*running, *installed);
    });
    switch (action) {
    case StartAction::Continue:
        return;
    case StartAction::Uninstall:
        ExitProcess(static_cast<UINT>(uninstall(options.silent)));
    case StartAction::Install:
        ExitProcess(static_cast<UINT>(install(*running, options.silent)));
    }
}

} // namespace pellix
