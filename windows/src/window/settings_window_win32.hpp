// The settings window: at most one, on the UI thread. It shows what its owner
// hands it and posts every command to its owner's window; it carries none out.
#pragma once

#include "window/settings_layout.hpp"

#include <windows.h>

#include <functional>

namespace pellix {

struct SettingsWindowOwner {
    HWND command_target = nullptr;      // gets UI_COMMAND_MESSAGE for every command
    std::function<SettingsView()> view; // read on every refresh
};

// Refreshes and raises the window if it exists, otherwise creates it for `owner`.
void show_settings_window(const SettingsWindowOwner& owner);

// Re-reads the status, the count and the choices; nothing without a window.
void refresh_settings_window();

// Destroys the window if there is one.
void close_settings_window();

// The window, or null when none exists (the main loop's IsDialogMessageW).
HWND settings_window_handle();

// Milliseconds from the creating show_settings_window to the window's first
// WM_PAINT; negative until that paint has happened or without a window.
double settings_window_first_paint_ms();

} // namespace pellix
