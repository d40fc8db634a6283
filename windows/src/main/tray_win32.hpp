// File: main/tray_win32.hpp
// The tray window, its icon and menu, and the two actions the tray menu and
// the settings window share.
#pragma once

#include "main/settings_file.hpp"

#include <windows.h>

namespace pellix {

enum class TrayIconAction { Add = 0, Modify = 1, Delete = 2 }; // NIM_ADD, NIM_MODIFY, NIM_DELETE

// Shell_NotifyIconW with the icon record built from tray_state; the result is ignored.
void update_tray_icon(TrayIconAction action);

// Stores both values in tray_state, saves them, then runs keyboard detection.
void apply_settings_change(bool paused, KeyboardChoice choice);

// Destroys the settings window if there is one, then the tray window.
void quit_program();

inline constexpr wchar_t TRAY_WINDOW_CLASS[] = L"PellixTray";
inline constexpr wchar_t TRAY_WINDOW_TITLE[] = L"Pellix";

// Registers the "PellixTray" class (the result is ignored) and creates the
// hidden top-level tray window; null when it cannot be created.
HWND create_tray_window(HINSTANCE module);

} // namespace pellix
