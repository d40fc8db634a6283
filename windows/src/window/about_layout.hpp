// What the "About Pellix" window looks like, as data: its client size and
// controls (a line naming the program, the third-party notices in a
// read-only text box, a Close button), and the notices as the box shows
// them. The Win32 side only carries these out.
#pragma once

#include "window/settings_layout.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace pellix {

// Wide enough for the notices' lines of up to 76 characters as they stand.
inline constexpr int ABOUT_CLIENT_WIDTH = 660;
inline constexpr int ABOUT_CLIENT_HEIGHT = 480;

inline constexpr int ID_ABOUT_HEADING = 300;
inline constexpr int ID_ABOUT_NOTICES = 301;
inline constexpr int ID_ABOUT_CLOSE = 302;

inline constexpr std::uint32_t STYLE_EDIT_MULTILINE = 0x0004;    // ES_MULTILINE
inline constexpr std::uint32_t STYLE_EDIT_AUTO_VSCROLL = 0x0040; // ES_AUTOVSCROLL
inline constexpr std::uint32_t STYLE_EDIT_READ_ONLY = 0x0800;    // ES_READONLY
inline constexpr std::uint32_t STYLE_VSCROLL = 0x00200000;       // WS_VSCROLL

inline constexpr std::size_t ABOUT_CONTROL_COUNT = 3;

// In creation and tab order; the heading's text is about_heading().
std::span<const ControlSpec, ABOUT_CONTROL_COUNT> about_controls();

// "Pellix 0.1.2 by VELDAKS." and what the box below it holds.
std::wstring about_heading();

// The notices text with CR LF line ends, as a multi-line edit control shows
// lines; a CR LF already there stays one line end.
std::string notices_for_display(std::string_view notices);

} // namespace pellix
