/*
 * Keeps the last nameable foreground window in tray_state.app_window and picks from it the window
 * the menu speaks of. A WinEvent hook and a timer both feed it through note, which leaves the
 * stored window alone when may_name refuses the new one. The first event to arrive stops the
 * timer.
 */
#include "app/foreground_watch_win32.hpp"

#include "app/tray_menu.hpp"
#include "base/wide_text.hpp"
#include "state/tray_state.hpp"

#include <cstdint>
#include <string>

namespace pellix {

namespace {

bool may_name(HWND window) {
    if (window == nullptr) {
        return false;
    }
    // Stays 0 when the window has vanished meanwhile, which the return below refuses.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t class_name[128] = {};
    const int length = GetClassNameW(window, class_name, static_cast<int>(std::size(class_name)));
    const std::string name = length > 0 ? utf8_text(std::wstring_view(class_name, length)) : "";
    return process != 0 && may_name_window_in_front(name, process == GetCurrentProcessId());
}

void note(HWND window) {
    if (may_name(window)) {
        tray_state.app_window =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
    }
}

HWND tray_window() {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(tray_state.tray_window));
}

void CALLBACK on_foreground_event(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD,
                                  DWORD) {
    KillTimer(tray_window(), FOREGROUND_TIMER_ID); // the events arrive: no more looking
    if (object == OBJID_WINDOW) {
        note(window);
    }
}

} // namespace

unique_win_event_hook watch_foreground(HWND tray_window) {
    // A window that is already in front raises no event, so it is noted by hand.
    note(GetForegroundWindow());
    SetTimer(tray_window, FOREGROUND_TIMER_ID, FOREGROUND_TIMER_PERIOD_MS, nullptr);
    return unique_win_event_hook(SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND,
                                                 nullptr, on_foreground_event, 0, 0,
                                                 WINEVENT_OUTOFCONTEXT));
}

void look_at_foreground() {
    note(GetForegroundWindow());
}

HWND window_for_menu() {
    if (const HWND front = GetForegroundWindow(); may_name(front)) {
        return front;
    }
    const HWND last = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(tray_state.app_window));
    // The remembered window may have been closed since it was noted, so its handle is checked
    // before use.
    return last != nullptr && IsWindow(last) ? last : nullptr;
}

} // namespace pellix
