// File: main/run_value_win32.hpp
// Start with Windows: the REG_SZ value "Pellix" under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Run holding the quoted path of
// the running executable followed by " --background".
#pragma once

#include <string>
#include <string_view>

namespace pellix {

inline constexpr wchar_t RUN_KEY[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t RUN_VALUE_NAME[] = L"Pellix";

// True exactly when the value exists with type REG_SZ; its data is not read.
bool start_with_windows_enabled();

// On writes the value for the running executable, off deletes it. Failures are
// ignored, including an executable path that cannot be determined.
void set_start_with_windows(bool on);

// The value's data for an executable path: "\"<path>\" --background".
std::wstring run_value_data(std::wstring_view executable_path);

} // namespace pellix
