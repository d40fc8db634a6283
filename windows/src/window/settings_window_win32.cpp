// File: window/settings_window_win32.cpp
// Placeholder until the settings window is built.
#include "window/settings_window_win32.hpp"

namespace pellix {

void show_settings_window() {}
void refresh_settings_window() {}
HWND settings_window_handle() {
    return nullptr;
}

} // namespace pellix
