// The tray window, its icon and menu. The tray window is the one place where
// the commands of the tray menu and of the settings window are carried out.
#pragma once

#include <windows.h>

#include <string_view>

namespace pellix {

enum class TrayIconAction { Add = 0, Modify = 1, Delete = 2 }; // NIM_ADD, NIM_MODIFY, NIM_DELETE

// Shell_NotifyIconW with the icon record built from tray_state; the result is
// ignored. Before the first Add a Modify does nothing: the Add shows the state
// as it is then.
void update_tray_icon(TrayIconAction action);

// Shows one notification (NIF_INFO) with this UTF-8 title and text from the
// tray icon, which must have been added; the result is ignored.
void show_tray_notification(std::string_view title, std::string_view text);

inline constexpr wchar_t TRAY_WINDOW_CLASS[] = L"PellixTray";
inline constexpr wchar_t TRAY_WINDOW_TITLE[] = L"Pellix";

// Registers the "PellixTray" class (the result is ignored) and creates the
// hidden top-level tray window; null when it cannot be created.
HWND create_tray_window(HINSTANCE module);

// Keyboard detection over the attached devices for tray_state: tells the
// worker, then shows the state in the icon and the settings window.
void redetect_keyboards();

// Shows (or raises) the settings window, which posts its commands to the
// tray window and shows tray_state.
void open_settings_window();

} // namespace pellix
