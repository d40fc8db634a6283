// The operating system's own description of an error, for the install-failed
// message.
#pragma once

#include <windows.h>

#include <string>

namespace pellix {

// FormatMessageW's text without its line end; the number in hexadecimal when
// the system has no text for it.
std::wstring system_error_text(HRESULT error);

inline std::wstring system_error_text_of(DWORD win32_error) {
    return system_error_text(HRESULT_FROM_WIN32(win32_error));
}

} // namespace pellix
