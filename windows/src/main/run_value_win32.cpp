// File: main/run_value_win32.cpp
// The path is kept in UTF-16 from GetModuleFileNameW to the registry, so any
// file name that Windows accepts is stored unchanged.
#include "main/run_value_win32.hpp"

#include "main/executable_path_win32.hpp"

#include <windows.h>

#include <optional>

namespace pellix {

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
                        nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void set_start_with_windows(bool on) {
    if (!on) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME);
        return;
    }
    const std::optional<std::wstring> path = running_executable_path();
    if (!path) {
        return;
    }
    const std::wstring data = run_value_data(*path);
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    RegSetKeyValueW(HKEY_CURRENT_USER, RUN_KEY, RUN_VALUE_NAME, REG_SZ, data.c_str(), bytes);
}

} // namespace pellix
