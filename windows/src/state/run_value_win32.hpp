// Start with Windows: the REG_SZ value "Pellix" under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Run holding the quoted path of
// the running executable followed by " --background", and the user's switch
// for it in Task Manager: the binary value "Pellix" under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run,
// whose first byte is odd while the entry is turned off there.
#pragma once

#include <string>
#include <string_view>

namespace pellix {

inline constexpr wchar_t RUN_KEY[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t RUN_VALUE_NAME[] = L"Pellix";
inline constexpr wchar_t STARTUP_APPROVED_KEY[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// True when the Run value exists with type REG_SZ (its data is not read) and
// the entry is not turned off in Task Manager.
bool start_with_windows_enabled();

// On writes the Run value for the running executable and, when the entry is
// turned off in Task Manager, marks it approved again as Windows does; off
// deletes both values. Failures are ignored, including an executable path
// that cannot be determined.
void set_start_with_windows(bool on);

// The value's data for an executable path: "\"<path>\" --background".
std::wstring run_value_data(std::wstring_view executable_path);

} // namespace pellix
