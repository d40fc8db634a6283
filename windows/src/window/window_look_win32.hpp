// What Pellix's windows share in look and DPI handling: the background
// brush, the embedded faces and the four fonts at a DPI, the outer size of an
// exact client area, and placing a table of controls at a DPI.
#pragma once

#include "base/win32_resource.hpp"
#include "window/settings_layout.hpp"

#include <windows.h>

#include <array>
#include <span>
#include <string_view>

namespace pellix {

using WindowFonts = std::array<unique_hfont, FONT_ROLE_COUNT>;
using EmbeddedFonts = std::array<unique_font_resource, 2>;

// Solid #F0EFEC, created on first use and kept for the whole run.
HBRUSH background_brush();

COLORREF colorref(Rgb colour);

// Whether the user has turned high contrast on (SPI_GETHIGHCONTRAST).
bool high_contrast_on();

// The system's colours a palette takes in high contrast.
SystemColours system_colours();

// Reads a window's colours again (at its creation, and when the system's
// change) with the brush of its background; true when they differ from what
// the window shows.
bool read_palette(SettingsPalette& palette, unique_hbrush& background);

// The window's background brush, or the fixed one before the first read.
HBRUSH background_or_default(const unique_hbrush& background);

// Both embedded faces added to the process, or neither (one face alone would
// mix families); done again on each window's creation.
EmbeddedFonts add_embedded_fonts(HINSTANCE module);

// The window fonts at `dpi`, in the embedded faces when both were added.
WindowFonts create_window_fonts(const EmbeddedFonts& added, unsigned dpi);

inline HFONT font_for(const WindowFonts& fonts, FontRole role) {
    return fonts[static_cast<std::size_t>(role)].get();
}

// The outer size of a window of `style` (no menu, no extended style) whose
// client area is width × height units at `dpi`.
SIZE outer_size_for_dpi(int width, int height, DWORD style, unsigned dpi);

// Registers the class of one of Pellix's top-level windows: the program's
// icon, the arrow cursor, the fixed background. One registered by an earlier
// creation stands.
void register_window_class(HINSTANCE module, const wchar_t* class_name, WNDPROC procedure);

// One control of a table at `dpi`, with its font; `text` stands for the
// table's text. Null when it cannot be created: the others still work.
HWND create_control(HWND window, HINSTANCE module, const ControlSpec& spec, std::wstring_view text,
                    const WindowFonts& fonts, unsigned dpi);

// Every control of the table (null ones left out) placed and given its font
// again at `dpi`; one repaint of the whole window follows.
void lay_out_controls(HWND window, std::span<const ControlSpec> specs,
                      std::span<const HWND> controls, const WindowFonts& fonts, unsigned dpi);

// WM_DPICHANGED's suggested rectangle taken, and corrected so that the client
// area comes out exactly width × height units at `dpi` (a platform that
// scales the frame differently), keeping the suggested top-left corner.
void move_to_suggested_rect(HWND window, const RECT& suggested, int width, int height,
                            unsigned dpi);

} // namespace pellix
