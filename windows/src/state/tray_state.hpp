// The UI thread's record of the tray window, the current layout, the paused
// flag, the keyboard choice, the English spelling and the other languages
// written. Only the UI thread reads or writes it.
#pragma once

#include "pellix/engine.hpp"
#include "state/settings_file.hpp"

#include <cstdint>
#include <string>

namespace pellix {

struct TrayState {
    std::uint64_t tray_window = 0; // HWND value; 0 until start-up creates the window
    LayoutId current_layout = LayoutId::Standard;
    std::string board = "QWERTY"; // the standard layout's letters, as the worker last said
    bool paused = false;
    KeyboardChoice keyboard_choice = KeyboardChoice::Auto;
    EnglishSpelling spelling = EnglishSpelling::American;
    LanguageSet languages = NO_LANGUAGES; // the other languages written, as the worker has them
    bool pause_shortcut = false;          // Ctrl+Alt+Shift+P is ours (another program may hold it)
    bool full_screen = false;             // a full-screen app ran when last looked
    // HWND value of the last window in front that the tray menu may name (not
    // the shell's taskbar or tray, not Pellix's own); 0 before the first.
    std::uint64_t app_window = 0;
};

// The program's record (UI thread only).
extern TrayState tray_state;

} // namespace pellix
