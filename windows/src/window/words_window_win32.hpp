// The "Your words and apps" window: at most one, on the UI thread. It reads
// the learned-words file when it opens, keeps the user's apps through
// main/user_apps and sends every change to the worker as a request.
#pragma once

#include <windows.h>

namespace pellix {

// Raises the window if it exists, otherwise creates it.
void show_words_window();

// Shows the user's apps again (the tray menu changed them); nothing without a window.
void refresh_words_window();

// Destroys the window if there is one.
void close_words_window();

// The window, or null when none exists (the main loop's IsDialogMessageW).
HWND words_window_handle();

} // namespace pellix
