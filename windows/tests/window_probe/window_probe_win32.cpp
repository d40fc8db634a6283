// pellix-window-probe.exe: prints what another process's window of a class
// looks like, for the end-to-end suites (test code, never shipped).
//
//   pellix-window-probe dump CLASS       one JSON object: how many windows of
//                                        the class exist, the first one's DPI,
//                                        client size and screen origin, state,
//                                        focused control and every child
//   pellix-window-probe minimize CLASS   minimises the first window of the class
//   pellix-window-probe dpi-changed CLASS DPI
//                                        what Windows sends when the window
//                                        moves to a monitor of that DPI:
//                                        WM_GETDPISCALEDSIZE, then WM_DPICHANGED
//                                        with the window's top-left corner and
//                                        the size it asked for
//   pellix-window-probe ui-state CLASS hide|show
//                                        WM_UPDATEUISTATE setting or clearing
//                                        UISF_HIDEFOCUS, as after a mouse or a
//                                        keyboard opening
//   pellix-window-probe high-contrast CLASS on|off
//                                        high contrast as Windows turns it on
//                                        or off: the stand-in DLL beside this
//                                        program loaded into the window's
//                                        process and told to answer so (with a
//                                        black theme's colours), then the
//                                        WM_SYSCOLORCHANGE and WM_SETTINGCHANGE
//                                        that Windows sends
//   pellix-window-probe text CLASS ID    the whole text of the child with that
//                                        control id, as UTF-8 with LF line ends
//
// Exit code 0, or 1 when no window of the class exists.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Found {
    const wchar_t* class_name;
    std::vector<HWND> windows;
};

BOOL CALLBACK collect_top_level(HWND window, LPARAM parameter) {
    auto* found = reinterpret_cast<Found*>(parameter);
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    if (std::wcscmp(name, found->class_name) == 0) {
        found->windows.push_back(window);
    }
    return TRUE;
}

BOOL CALLBACK collect_child(HWND window, LPARAM parameter) {
    auto* children = reinterpret_cast<std::vector<HWND>*>(parameter);
    children->push_back(window);
    return TRUE;
}

// The text as a JSON string (UTF-8, with the few escapes JSON needs).
std::string json_string(const wchar_t* text) {
    std::string out = "\"";
    for (const wchar_t* p = text; *p; ++p) {
        const unsigned c = static_cast<unsigned>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            char utf8[8] = {};
            const int length =
                WideCharToMultiByte(CP_UTF8, 0, p, 1, utf8, sizeof utf8, nullptr, nullptr);
            out.append(utf8, static_cast<std::size_t>(length > 0 ? length : 0));
        }
    }
    return out + "\"";
}

std::wstring window_text(HWND window) {
    // WM_GETTEXT works across processes, where GetWindowTextW would not for a control.
    wchar_t text[1024] = L"";
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, &result);
    return text;
}

// The whole text of a child, however long (a notices box holds thousands of
// characters), its CR LF line ends as LF.
int child_text(HWND window, int control_id) {
    HWND child = GetDlgItem(window, control_id);
    if (!child) {
        return 1;
    }
    DWORD_PTR length = 0;
    SendMessageTimeoutW(child, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(child, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(copied);
    text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
    std::string utf8(text.size() * 3, '\0');
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size > 0 ? size : 0));
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}

int dump(const Found& found) {
    HWND window = found.windows.front();
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
    const int focus =
        gui.hwndFocus && GetParent(gui.hwndFocus) == window ? GetDlgCtrlID(gui.hwndFocus) : -1;

    std::printf(
        "{\"count\": %zu, \"dpi\": %u, \"client\": [%ld, %ld], \"origin\": [%ld, %ld], "
        "\"visible\": %s, \"iconic\": %s, \"foreground\": %s, \"focus\": %d, \"title\": %s, "
        "\"children\": [",
        found.windows.size(), GetDpiForWindow(window), client.right - client.left,
        client.bottom - client.top, origin.x, origin.y, IsWindowVisible(window) ? "true" : "false",
        IsIconic(window) ? "true" : "false", GetForegroundWindow() == window ? "true" : "false",
        focus, json_string(window_text(window).c_str()).c_str());

    std::vector<HWND> children;
    EnumChildWindows(window, collect_child, reinterpret_cast<LPARAM>(&children));
    bool first = true;
    for (HWND child : children) {
        RECT rect{};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        wchar_t class_name[256] = L"";
        GetClassNameW(child, class_name, 256);
        const auto style = static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE));
        DWORD_PTR checked = 0;
        SendMessageTimeoutW(child, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &checked);
        DWORD_PTR font = 0;
        SendMessageTimeoutW(child, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 2000, &font);
        LOGFONTW logfont{};
        const bool font_read =
            font && GetObjectW(reinterpret_cast<HFONT>(font), sizeof logfont, &logfont) != 0;
        std::printf("%s{\"id\": %d, \"class\": %s, \"text\": %s, \"rect\": [%ld, %ld, %ld, %ld], "
                    "\"style\": %lu, \"checked\": %d, \"font\": %s, \"font_height\": %ld, "
                    "\"underline\": %d}",
                    first ? "" : ", ", GetDlgCtrlID(child), json_string(class_name).c_str(),
                    json_string(window_text(child).c_str()).c_str(), rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, style,
                    static_cast<int>(checked),
                    font_read ? json_string(logfont.lfFaceName).c_str() : "null",
                    font_read ? logfont.lfHeight : 0L, font_read ? logfont.lfUnderline : 0);
        first = false;
    }
    std::printf("]}\n");
    return 0;
}

// A block of memory in the window's process that a message's lParam can point
// at: a message Windows sends from inside, with a pointer, arrives from this
// process as it would there. Freed on destruction.
class RemoteBlock {
public:
    RemoteBlock(HWND window, SIZE_T size) : size_(size) {
        DWORD process_id = 0;
        GetWindowThreadProcessId(window, &process_id);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               process_id);
        if (process_) {
            address_ =
                VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        }
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    ~RemoteBlock() {
        if (address_) {
            VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        }
        if (process_) {
            CloseHandle(process_);
        }
    }
    bool ready() const { return address_ != nullptr; }
    LPARAM lparam() const { return reinterpret_cast<LPARAM>(address_); }
    bool write(const void* data) {
        return WriteProcessMemory(process_, address_, data, size_, nullptr) != FALSE;
    }
    bool read(void* data) const {
        return ReadProcessMemory(process_, address_, data, size_, nullptr) != FALSE;
    }

private:
    SIZE_T size_;
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
};

LRESULT send(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

int dpi_changed(HWND window, unsigned dpi) {
    RECT now{};
    GetWindowRect(window, &now);
    SIZE size{now.right - now.left, now.bottom - now.top};
    RemoteBlock size_block(window, sizeof(SIZE));
    RemoteBlock rect_block(window, sizeof(RECT));
    if (!size_block.ready() || !rect_block.ready() || !size_block.write(&size)) {
        std::fprintf(stderr, "pellix-window-probe: no memory in the window's process\n");
        return 2;
    }
    // A window that does not answer keeps its size scaled by the system; here
    // the answer is what decides, so without one the size stays as it is.
    if (send(window, WM_GETDPISCALEDSIZE, dpi, size_block.lparam())) {
        size_block.read(&size);
    }
    // Where the window would land on the other monitor: here the same corner,
    // moved up as far as the larger window needs to stay on the screen.
    const LONG top = std::max(0L, std::min(now.top, GetSystemMetrics(SM_CYSCREEN) - size.cy));
    const RECT suggested{now.left, top, now.left + size.cx, top + size.cy};
    if (!rect_block.write(&suggested)) {
        return 2;
    }
    send(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), rect_block.lparam());
    std::printf("{\"suggested\": [%ld, %ld, %ld, %ld]}\n", suggested.left, suggested.top, size.cx,
                size.cy);
    return 0;
}

constexpr wchar_t HIGH_CONTRAST_EVENT[] = L"Local\\PellixTestHighContrast";
// LoadLibraryW of the stand-in in the window's process (again is harmless).
bool load_standin(HWND window) {
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* slash = std::wcsrchr(path, L'\\');
    if (length == 0 || length >= MAX_PATH || !slash) {
        return false;
    }
    std::wcscpy(slash + 1, L"pellix-contrast-standin.dll");
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    const HANDLE process =
        OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                        PROCESS_VM_WRITE | PROCESS_VM_READ,
                    FALSE, process_id);
    if (!process) {
        return false;
    }
    bool loaded = false;
    const SIZE_T bytes = (std::wcslen(path) + 1) * sizeof(wchar_t);
    void* remote =
        VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote && WriteProcessMemory(process, remote, path, bytes, nullptr)) {
        const auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
        if (const HANDLE thread =
                CreateRemoteThread(process, nullptr, 0, load, remote, 0, nullptr)) {
            DWORD module = 0;
            loaded = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0 &&
                     GetExitCodeThread(thread, &module) && module != 0;
            CloseHandle(thread);
        }
    }
    if (remote) {
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return loaded;
}

int high_contrast(HWND window, bool on) {
    if (!load_standin(window)) {
        std::fprintf(stderr, "pellix-window-probe: the stand-in could not be loaded\n");
        return 2;
    }
    const HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, HIGH_CONTRAST_EVENT);
    if (!event) {
        return 2;
    }
    on ? SetEvent(event) : ResetEvent(event);
    CloseHandle(event);
    send(window, WM_SYSCOLORCHANGE, 0, 0);
    send(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    return 0;
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    if (count < 3) {
        std::fprintf(stderr, "usage: pellix-window-probe dump|text|minimize|dpi-changed|ui-state|"
                             "high-contrast CLASS [ARGUMENTS]\n");
        return 2;
    }
    Found found{arguments[2], {}};
    EnumWindows(collect_top_level, reinterpret_cast<LPARAM>(&found));
    if (found.windows.empty()) {
        std::printf("{\"count\": 0}\n");
        return 1;
    }
    if (std::wcscmp(arguments[1], L"dump") == 0) {
        return dump(found);
    }
    if (std::wcscmp(arguments[1], L"text") == 0 && count == 4) {
        return child_text(found.windows.front(),
                          static_cast<int>(std::wcstol(arguments[3], nullptr, 10)));
    }
    if (std::wcscmp(arguments[1], L"minimize") == 0) {
        ShowWindow(found.windows.front(), SW_MINIMIZE);
        return 0;
    }
    if (std::wcscmp(arguments[1], L"dpi-changed") == 0 && count == 4) {
        return dpi_changed(found.windows.front(),
                           static_cast<unsigned>(std::wcstoul(arguments[3], nullptr, 10)));
    }
    if (std::wcscmp(arguments[1], L"high-contrast") == 0 && count == 4) {
        return high_contrast(found.windows.front(), std::wcscmp(arguments[3], L"on") == 0);
    }
    if (std::wcscmp(arguments[1], L"ui-state") == 0 && count == 4) {
        const bool hide = std::wcscmp(arguments[3], L"hide") == 0;
        send(found.windows.front(), WM_UPDATEUISTATE,
             MAKEWPARAM(hide ? UIS_SET : UIS_CLEAR, UISF_HIDEFOCUS), 0);
        return 0;
    }
    std::fprintf(stderr, "pellix-window-probe: unknown command\n");
    return 2;
}
