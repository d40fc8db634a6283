// pellix-test-probe.exe: answers the end-to-end suites' questions about
// windows, which the X display cannot answer (it knows no Win32 classes).
//
//   find <class> [<title>]      prints the first matching top-level window
//                               ("0x..." handle, its visibility, then the id of
//                               its process) and exits 0, or exits 1 when there
//                               is none
//   post <class> <message> [<wparam> [<lparam>]]
//                               posts the message (decimal or 0x hex) to the
//                               first window of that class; exit 1 if none
//   foreground                  prints the foreground window's class and title
//
// Exit code 2 means the arguments were wrong.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

unsigned long long number(const wchar_t* text) {
    return std::wcstoull(text, nullptr, 0);
}

void print_utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    std::fputs(out.c_str(), stdout);
}

int find(int count, wchar_t** arguments) {
    const HWND window = FindWindowW(arguments[2], count > 3 ? arguments[3] : nullptr);
    if (!window) {
        return 1;
    }
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    std::printf(
        "0x%llx %s %lu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
        IsWindowVisible(window) ? "visible" : "hidden", static_cast<unsigned long>(process_id));
    return 0;
}

int post(int count, wchar_t** arguments) {
    if (count < 4) {
        return 2;
    }
    const HWND window = FindWindowW(arguments[2], nullptr);
    if (!window) {
        return 1;
    }
    const auto message = static_cast<UINT>(number(arguments[3]));
    const auto wparam = static_cast<WPARAM>(count > 4 ? number(arguments[4]) : 0);
    const auto lparam = static_cast<LPARAM>(count > 5 ? number(arguments[5]) : 0);
    return PostMessageW(window, message, wparam, lparam) ? 0 : 1;
}

int foreground() {
    const HWND window = GetForegroundWindow();
    wchar_t class_name[256] = L"";
    wchar_t title[256] = L"";
    if (window) {
        GetClassNameW(window, class_name, 256);
        GetWindowTextW(window, title, 256);
    }
    print_utf8(class_name);
    std::fputs("\n", stdout);
    print_utf8(title);
    std::fputs("\n", stdout);
    return 0;
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    if (count >= 3 && std::wcscmp(arguments[1], L"find") == 0) {
        return find(count, arguments);
    }
    if (count >= 3 && std::wcscmp(arguments[1], L"post") == 0) {
        return post(count, arguments);
    }
    if (count == 2 && std::wcscmp(arguments[1], L"foreground") == 0) {
        return foreground();
    }
    std::fputs("usage: pellix-test-probe.exe find <class> [<title>] | post <class> <message> "
               "[<wparam> [<lparam>]] | foreground\n",
               stderr);
    return 2;
}
