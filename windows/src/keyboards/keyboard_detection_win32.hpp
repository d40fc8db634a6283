// File: keyboards/keyboard_detection_win32.hpp
// Keyboard auto-detection on the UI thread: the full scan of attached
// keyboards and the keystroke-by-keystroke check of raw input.
#pragma once

#include <windows.h>

namespace pellix {

// True when the raw-input device is a Zuro keyboard: its interface path holds
// the hardware id, or the HID product string read from it holds the name.
bool is_zuro_keyboard(HANDLE device);

// Decides the layout from the keyboard choice, tells the worker (Layout, then
// Pause), updates the tray icon and refreshes the settings window.
void run_keyboard_detection();

// For every WM_INPUT: switches the layout when the keyboard that typed changed.
void on_raw_keyboard_input(HRAWINPUT input);

} // namespace pellix
