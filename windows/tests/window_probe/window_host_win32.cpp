// pellix-window-host.exe: the settings window in a process of its own, with
// the program's resources linked in, for what only the owning process can
// read (test code, never shipped).
//
//   pellix-window-host timing   creates the window again and again and prints
//                               the time from show_settings_window to its
//                               first paint (a figure, not a test)
//   pellix-window-host fonts    prints, for every child control, the face its
//                               font asks for and the face the system chose:
//                               "<id> <requested face>|<chosen face>"
//   pellix-window-host without-link
//                               the same, with the creation of the product link
//                               (id 109) refused, then "closed" once Esc's
//                               command (id 2) has closed the window
#include "app/tray_win32.hpp"
#include "state/tray_state.hpp"
#include "window/settings_window_win32.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// Dispatches messages until `done` holds or two seconds have passed.
template <typename Done> bool pump_until(Done done) {
    const ULONGLONG deadline = GetTickCount64() + 2000;
    while (!done()) {
        if (GetTickCount64() > deadline) {
            return false;
        }
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    return true;
}

bool show_and_paint() {
    pellix::open_settings_window();
    return pump_until([] { return pellix::settings_window_first_paint_ms() >= 0; });
}

void close_window() {
    DestroyWindow(pellix::settings_window_handle());
    pump_until([] { return pellix::settings_window_handle() == nullptr; });
}

int timing() {
    constexpr int RUNS = 15;
    std::vector<double> times;
    for (int run = 0; run < RUNS; ++run) {
        if (!show_and_paint()) {
            std::fprintf(stderr, "pellix-window-host: the window was not painted\n");
            return 1;
        }
        times.push_back(pellix::settings_window_first_paint_ms());
        close_window();
    }
    const double first = times.front(); // the only one in a fresh process
    std::sort(times.begin(), times.end());
    std::printf("show_settings_window to first paint: first window %.1f ms, median %.1f ms, "
                "max %.1f ms (%d windows)\n",
                first, times[times.size() / 2], times.back(), RUNS);
    return 0;
}

BOOL CALLBACK print_font(HWND child, LPARAM) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    LOGFONTW requested{};
    if (!font || GetObjectW(font, sizeof requested, &requested) == 0) {
        std::printf("%d -|-\n", GetDlgCtrlID(child));
        return TRUE;
    }
    wchar_t chosen[LF_FACESIZE] = L"";
    HDC dc = GetDC(child);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextFaceW(dc, LF_FACESIZE, chosen);
    SelectObject(dc, old);
    ReleaseDC(child, dc);
    std::printf("%d %ls|%ls\n", GetDlgCtrlID(child), requested.lfFaceName, chosen);
    return TRUE;
}

int fonts() {
    if (!show_and_paint()) {
        std::fprintf(stderr, "pellix-window-host: the window was not painted\n");
        return 1;
    }
    EnumChildWindows(pellix::settings_window_handle(), print_font, 0);
    close_window();
    return 0;
}

// Refuses the creation of the child window with id 109 on this thread.
LRESULT CALLBACK refuse_link(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lparam);
        if ((create->lpcs->style & WS_CHILD) != 0 &&
            reinterpret_cast<INT_PTR>(create->lpcs->hMenu) == 109) {
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

int without_link() {
    HHOOK hook = SetWindowsHookExW(WH_CBT, refuse_link, nullptr, GetCurrentThreadId());
    if (!hook) {
        std::fprintf(stderr, "pellix-window-host: no CBT hook\n");
        return 1;
    }
    const bool painted = show_and_paint();
    UnhookWindowsHookEx(hook);
    if (!painted) {
        std::fprintf(stderr, "pellix-window-host: the window was not painted\n");
        return 1;
    }
    EnumChildWindows(pellix::settings_window_handle(), print_font, 0);
    // Esc's command goes to the tray window, which closes the settings window.
    SendMessageW(pellix::settings_window_handle(), WM_COMMAND, MAKEWPARAM(2, 0), 0);
    if (pump_until([] { return pellix::settings_window_handle() == nullptr; })) {
        std::printf("closed\n");
    }
    return 0;
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    // The tray window takes the commands the settings window posts, as in the program.
    const HWND tray = pellix::create_tray_window(GetModuleHandleW(nullptr));
    pellix::tray_state.tray_window =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(tray));
    if (count == 2 && std::wcscmp(arguments[1], L"timing") == 0) {
        return timing();
    }
    if (count == 2 && std::wcscmp(arguments[1], L"fonts") == 0) {
        return fonts();
    }
    if (count == 2 && std::wcscmp(arguments[1], L"without-link") == 0) {
        return without_link();
    }
    std::fprintf(stderr, "usage: pellix-window-host timing|fonts|without-link\n");
    return 2;
}
