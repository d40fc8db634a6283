// Keyboard auto-detection on the UI thread: the full scan of attached
// keyboards and the keystroke-by-keystroke check of raw input.
#pragma once

#include "keyboards/keyboard_detection.hpp"

#include <windows.h>

#include <functional>

namespace pellix {

// True when the raw-input device is a Zuro keyboard: its interface path holds
// the hardware id, or the HID product string read from it holds the name.
bool is_zuro_keyboard(HANDLE device);

// The attached devices and their classification, with the caller's own
// keeping of the layout, event sender and way of showing the new state. Made
// once by the caller and kept: raw input reaches it for every key.
DetectionSeam desktop_detection_seam(std::function<void(LayoutId)> use_layout,
                                     std::function<void(const KeyEvent&)> send,
                                     std::function<void()> show_state);

// Decides the layout from the keyboard choice, tells the worker (Layout, then
// Pause) and shows the state.
void run_keyboard_detection(const KeyboardSettings& settings, const DetectionSeam& seam);

// For every WM_INPUT: switches the layout when the keyboard that typed changed.
void on_raw_keyboard_input(const KeyboardSettings& settings, HRAWINPUT input,
                           const DetectionSeam& seam);

} // namespace pellix
