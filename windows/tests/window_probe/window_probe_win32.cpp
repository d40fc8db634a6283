// pellix-window-probe.exe: prints what another process's window of a class
// looks like, for the end-to-end suites (test code, never shipped).
//
//   pellix-window-probe dump CLASS       one JSON object: how many windows of
//                                        the class exist, the first one's DPI,
//                                        client size and screen origin, state,
//                                        focused control and every child
//   pellix-window-probe minimize CLASS   minimises the first window of the class
//
// Exit code 0, or 1 when no window of the class exists.
#include <windows.h>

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
                    "\"style\": %lu, \"checked\": %d, \"font\": %s}",
                    first ? "" : ", ", GetDlgCtrlID(child), json_string(class_name).c_str(),
                    json_string(window_text(child).c_str()).c_str(), rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, style,
                    static_cast<int>(checked),
                    font_read ? json_string(logfont.lfFaceName).c_str() : "null");
        first = false;
    }
    std::printf("]}\n");
    return 0;
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    if (count != 3) {
        std::fprintf(stderr, "usage: pellix-window-probe dump|minimize CLASS\n");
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
    if (std::wcscmp(arguments[1], L"minimize") == 0) {
        ShowWindow(found.windows.front(), SW_MINIMIZE);
        return 0;
    }
    std::fprintf(stderr, "pellix-window-probe: unknown command\n");
    return 2;
}
