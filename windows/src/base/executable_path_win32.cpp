#include "base/executable_path_win32.hpp"

#include <windows.h>

namespace pellix {

std::optional<std::wstring> running_executable_path() {
    // Long paths reach 32767 units; a full buffer means the path was cut short.
    for (DWORD size = MAX_PATH; size <= 65536; size *= 2) {
        std::wstring path(size, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) {
            return std::nullopt;
        }
        if (length < size) {
            path.resize(length);
            return path;
        }
    }
    return std::nullopt;
}

} // namespace pellix
