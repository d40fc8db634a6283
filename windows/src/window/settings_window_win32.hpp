// File: window/settings_window_win32.hpp
// The settings window: at most one, on the UI thread.
#pragma once

#include <windows.h>

namespace pellix {

// Refreshes and raises the window if it exists, otherwise creates it.
void show_settings_window();

// Re-reads the status, the count and the choices; nothing without a window.
void refresh_settings_window();

// The window, or null when none exists (the main loop's IsDialogMessageW).
HWND settings_window_handle();

// Milliseconds from the last creating show_settings_window to the window's
// first WM_PAINT; negative until that paint has happened.
double settings_window_first_paint_ms();

} // namespace pellix
