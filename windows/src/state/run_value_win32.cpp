// The path is kept in UTF-16 from GetModuleFileNameW to the registry, so any
// file name that Windows accepts is stored unchanged.
#include "state/run_value_win32.hpp"

#include "base/executable_path_win32.hpp"

#include <windows.h>

#include <array>
#include <optional>
#include <vector>

namespace pellix {

namespace {

// What Windows stores for an entry the user has allowed: the flags 2 (a first
// byte that is even) and no time of turning it off.
constexpr std::array<BYTE, 12> APPROVED_DATA = {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Task Manager turned the entry off: the binary value exists and its first
// byte is odd. A value of another type, or an empty one, turns nothing off.
bool turned_off_in_task_manager() {
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, STARTUP_APPROVED_KEY, RUN_VALUE_NAME, RRF_RT_REG_BINARY,
                     nullptr, nullptr, &bytes) != ERROR_SUCCESS ||
        bytes == 0) {
        return false;
    }
    std::vector<BYTE> data(bytes);
    return RegGetValueW(HKEY_CURRENT_USER, STARTUP_APPROVED_KEY, RUN_VALUE_NAME, RRF_RT_REG_BINARY,
                        nullptr, data.data(), &bytes) == ERROR_SUCCESS &&
           bytes > 0 && (data[0] & 1) != 0;
}

} // namespace

std::wstring run_value_data(std::wstring_view executable_path) {
    std::wstring data = L"\"";
    data += executable_path;
    data += L"\" --background";
    return data;
}

bool start_with_windows_enabled() {
    // Without RRF_NOEXPAND a REG_EXPAND_SZ value is reported as REG_SZ and would
    // pass the type restriction; only a true REG_SZ value counts.
    return RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME, RRF_RT_REG_SZ | RRF_NOEXPAND,
                        nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           !turned_off_in_task_manager();
}

void set_start_with_windows(bool on) {
    if (!on) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, STARTUP_APPROVED_KEY, RUN_VALUE_NAME);
        return;
    }
    const std::optional<std::wstring> path = running_executable_path();
    if (!path) {
        return;
    }
    const std::wstring data = run_value_data(*path);
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    RegSetKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME, REG_SZ, data.c_str(), bytes);
    if (turned_off_in_task_manager()) {
        RegSetKeyValueW(HKEY_CURRENT_USER, STARTUP_APPROVED_KEY, RUN_VALUE_NAME, REG_BINARY,
                        APPROVED_DATA.data(), static_cast<DWORD>(APPROVED_DATA.size()));
    }
}

} // namespace pellix
