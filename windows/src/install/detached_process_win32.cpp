/*
 * Starts a program through CreateProcessW and lets go of it: both handles close on return, which
 * leaves the new process running.
 */
#include "install/detached_process_win32.hpp"

#include "base/win32_resource.hpp"

namespace pellix {

// `command_line` comes by value because CreateProcessW may write into that buffer.
DWORD start_detached(const std::wstring& program, std::wstring command_line,
                     const std::wstring& folder, DWORD creation_flags) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        creation_flags, nullptr, folder.c_str(), &startup, &process)) {
        return GetLastError();
    }
    const unique_handle thread(process.hThread);
    const unique_handle owner(process.hProcess);
    return ERROR_SUCCESS;
}

} // namespace pellix
