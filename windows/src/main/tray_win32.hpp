// File: main/tray_win32.hpp
// The tray window, its icon and menu, and the two actions the tray menu and
// the settings window share.
#pragma once

#include "main/settings_file.hpp"

namespace pellix {

enum class TrayIconAction { Add = 0, Modify = 1, Delete = 2 }; // NIM_ADD, NIM_MODIFY, NIM_DELETE

// Shell_NotifyIconW with the icon record built from tray_state; the result is ignored.
void update_tray_icon(TrayIconAction action);

// Stores both values in tray_state, saves them, then runs keyboard detection.
void apply_settings_change(bool paused, KeyboardChoice choice);

// Destroys the settings window if there is one, then the tray window.
void quit_program();

} // namespace pellix
