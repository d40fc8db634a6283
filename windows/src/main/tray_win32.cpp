// File: main/tray_win32.cpp
// Placeholder until the tray is built: the actions do nothing.
#include "main/tray_win32.hpp"

namespace pellix {

void update_tray_icon(TrayIconAction) {}
void apply_settings_change(bool, KeyboardChoice) {}
void quit_program() {}

} // namespace pellix
