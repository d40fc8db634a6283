// The owner-drawn buttons and links of Pellix's windows, one style for all:
// rounded faces painted by GDI+ in the window's palette, the window's Close
// accented and every other button quiet; plain buttons in the system's
// colours in high contrast; the focus cue as the window's UI state says.
#pragma once

#include "window/top_window_win32.hpp"

#include <windows.h>

namespace pellix {

// WM_DRAWITEM of one of the table's owner-drawn buttons (a link when
// is_link says so); `accented` for the window's Close.
void draw_painted_control(const WindowFrame& frame, const DRAWITEMSTRUCT& item, bool accented);

} // namespace pellix
