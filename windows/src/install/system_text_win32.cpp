/*
 * Fetches the system's message for an error code and trims it, falling back to the code itself so
 * that the result is never empty.
 */
#include "install/system_text_win32.hpp"

#include "base/win32_resource.hpp"

#include <cstdio>

namespace pellix {

std::wstring system_error_text(HRESULT error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // The system allocates the buffer, so it is owned here until the text has been copied.
    const unique_local owner(buffer);
    std::wstring text = length != 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) {
        wchar_t number[32];
        // Padded to eight digits: 0x57 would read "error 0x00000057".
        std::swprintf(number, 32, L"error 0x%08lX", static_cast<unsigned long>(error));
        text = number;
    }
    return text;
}

} // namespace pellix
