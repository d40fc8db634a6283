// The "About Pellix" window, opened from the settings window: the program's
// name and version, and the third-party notices compiled into Pellix.exe in
// a read-only text box. At most one, on the UI thread.
#pragma once

#include <windows.h>

namespace pellix {

// Raises the window if it exists, otherwise creates it.
void show_about_window();

// Destroys the window if there is one.
void close_about_window();

// The window, or null when none exists (the main loop's IsDialogMessageW).
HWND about_window_handle();

} // namespace pellix
