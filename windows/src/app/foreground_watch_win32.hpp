// Which application the tray menu's "Don't fix typos in" names. A click on
// the tray icon brings the shell's notification area to the front before the
// menu opens, so the window in front at that moment is the shell's: the UI
// thread follows the window in front all along and keeps the last one that
// may be named.
#pragma once

#include "base/win32_resource.hpp"

#include <windows.h>

namespace pellix {

// Starts following the window in front (an out-of-context WinEvent hook,
// called on this thread from its message loop), beginning with the one in
// front now; each one the menu may name is kept in tray_state.app_window.
// Until the first event arrives, the tray window's foreground timer looks
// every FOREGROUND_TIMER_PERIOD_MS instead: Wine sets the hook but sends no
// foreground events. The hook is null when it cannot be set; the timer then
// goes on.
unique_win_event_hook watch_foreground(HWND tray_window);

// The foreground timer's tick: notes the window in front now.
void look_at_foreground();

// The window whose application the menu names: the one in front if the menu
// may name it, else the last such one that still exists; null when none.
HWND window_for_menu();

} // namespace pellix
