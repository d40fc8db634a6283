// File: window/settings_layout.hpp
// What the settings window looks like, as data: the client size, the child
// controls in creation (and tab) order, fonts, colours, the geometry of the
// two painted buttons, the texts refresh writes and the command each id stands for.
// The Win32 side only carries these out.
#pragma once

#include "main/settings_file.hpp"
#include "main/ui_command.hpp"
#include "pellix/engine.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pellix {

// Sizes and positions are in units of 1/96 inch.
inline constexpr int SETTINGS_CLIENT_WIDTH = 400;
inline constexpr int SETTINGS_CLIENT_HEIGHT = 446;
inline constexpr int SETTINGS_ICON_POSITION = 20; // x and y of the painted icon
inline constexpr int SETTINGS_ICON_SIZE = 44;
inline constexpr unsigned SETTINGS_TIMER_ID = 1;
inline constexpr unsigned SETTINGS_TIMER_PERIOD_MS = 1000;

// units × dpi ÷ 96, truncated toward zero.
int scale_to_dpi(int units, unsigned dpi);

// A font height for CreateFontW: −(points × dpi ÷ 72), the division truncated.
int font_height_for_dpi(int points, unsigned dpi);

enum class FontRole : std::uint8_t { Body = 0, BodySemibold = 1, Status = 2, Title = 3 };
inline constexpr std::size_t FONT_ROLE_COUNT = 4;

struct FontSpec {
    int points;
    bool semibold; // the semibold face, not a heavier weight: every font has weight 400
};

FontSpec font_spec(FontRole role);

struct FontFaces {
    std::wstring_view regular;
    std::wstring_view semibold;
};

// "Albert Sans" faces when both embedded fonts were added, else the Segoe UI ones.
FontFaces font_faces(bool embedded_fonts_added);

// Control ids.
inline constexpr int ID_STATUS = 100;
inline constexpr int ID_KEYBOARD_AUTO = 101;
inline constexpr int ID_KEYBOARD_QWERTY = 102;
inline constexpr int ID_KEYBOARD_ZURO = 103;
inline constexpr int ID_PAUSE = 104;
inline constexpr int ID_START_WITH_WINDOWS = 105;
inline constexpr int ID_QUIT = 106;
inline constexpr int ID_CLOSE = 107;
inline constexpr int ID_COUNT_NUMBER = 108;
inline constexpr int ID_LINKS = 109;
inline constexpr int ID_COUNT_LABEL = 110;
inline constexpr int ID_DIALOG_OK = 1;     // IDOK: Enter under dialog keyboard handling
inline constexpr int ID_DIALOG_CANCEL = 2; // IDCANCEL: Esc

// Window styles the table uses (the platform's values).
inline constexpr std::uint32_t STYLE_CHILD = 0x40000000;       // WS_CHILD
inline constexpr std::uint32_t STYLE_VISIBLE = 0x10000000;     // WS_VISIBLE
inline constexpr std::uint32_t STYLE_GROUP = 0x00020000;       // WS_GROUP
inline constexpr std::uint32_t STYLE_TAB_STOP = 0x00010000;    // WS_TABSTOP
inline constexpr std::uint32_t STYLE_AUTO_CHECK = 0x3;         // BS_AUTOCHECKBOX
inline constexpr std::uint32_t STYLE_AUTO_RADIO = 0x9;         // BS_AUTORADIOBUTTON
inline constexpr std::uint32_t STYLE_OWNER_DRAW = 0xB;         // BS_OWNERDRAW
inline constexpr std::uint32_t STYLE_LINK_IGNORE_RETURN = 0x2; // LWS_IGNORERETURN
inline constexpr std::uint32_t SETTINGS_WINDOW_STYLE =
    0x00CA0000; // caption, system menu, minimise box

struct UnitRect {
    int x, y, width, height;
};

struct ControlSpec {
    int id;
    std::wstring_view class_name;
    std::wstring_view
        text; // empty for the texts refresh writes and for the link (settings_link_markup)
    std::uint32_t style; // without child and visible, which every control has
    UnitRect rect;
    FontRole font;
};

inline constexpr std::size_t SETTINGS_CONTROL_COUNT = 13;

// The child controls in creation order, which is also the tab order.
std::span<const ControlSpec, SETTINGS_CONTROL_COUNT> settings_controls();

// The link control's markup: the product host name linking to the product page,
// five spaces, "Made by " and "Zuro" linking to the keyboard maker's page, five
// spaces and "Your words and apps", whose anchor opens that window.
inline constexpr wchar_t WORDS_LINK_ID[] = L"words";
const std::wstring& settings_link_markup();

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb COLOUR_BACKGROUND{0xF0, 0xEF, 0xEC};
inline constexpr Rgb COLOUR_INK{0x1C, 0x1A, 0x17};
inline constexpr Rgb COLOUR_ACCENT{0x2D, 0x75, 0x58};
inline constexpr Rgb COLOUR_ACCENT_EDGE{0x1F, 0x56, 0x40};
inline constexpr Rgb COLOUR_QUIET_FACE{0xD9, 0xD2, 0xC5};
inline constexpr Rgb COLOUR_QUIET_EDGE{0xC2, 0xB9, 0xA9};

// Opaque ARGB with the same red, green and blue, as GDI+ takes colours.
std::uint32_t opaque_argb(Rgb colour);

// Text colour of a static control: accent for the count number, ink otherwise.
Rgb static_text_colour(int control_id);

struct ButtonColours {
    Rgb face, edge, text; // text is also the focus ring's colour
};

// "Close" is accented, "Quit Pellix" (and anything else) quiet.
ButtonColours button_colours(int control_id);

// A float rectangle (x1, y1)–(x2, y2) with round corners of the given diameter.
struct RoundedRect {
    float x1, y1, x2, y2, diameter;
    friend bool operator==(const RoundedRect&, const RoundedRect&) = default;
};

// One 90° arc inside the square (x, y, size, size).
struct Arc {
    float x, y, size, start_angle, sweep_angle;
    friend bool operator==(const Arc&, const Arc&) = default;
};

// The four arcs of a rounded rectangle, clockwise from the top-left corner;
// closing the figure after them adds the straight sides.
std::array<Arc, 4> rounded_rect_arcs(const RoundedRect& rect);

struct PixelRect {
    int left, top, right, bottom;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct ButtonMetrics {
    int radius;    // 10 units
    int edge;      // 4 units: the visible lower edge of a button at rest
    int press;     // 3 units when pressed, else 0
    int focus_pen; // 2 units: width of the focus ring
};

ButtonMetrics button_metrics(unsigned dpi, bool pressed);

struct ButtonShapes {
    RoundedRect edge;
    RoundedRect face;
    RoundedRect focus_ring; // drawn only when the button has the focus
    float focus_pen_width;
    PixelRect text; // the face rectangle, where the label is centred
};

ButtonShapes button_shapes(const PixelRect& item, unsigned dpi, bool pressed);

// What the window shows of the program's state; its owner hands it over on
// every refresh, so the window reads no state of its own.
struct SettingsView {
    bool paused = false;
    LayoutId layout = LayoutId::Standard;
    KeyboardChoice keyboard_choice = KeyboardChoice::Auto;
    bool start_with_windows = false;
};

// "Pellix is paused", or "Pellix is on: fixing for " and the layout's display name.
std::string settings_status_text(bool paused, LayoutId layout);

struct CheckMarks {
    bool keyboard_auto, keyboard_qwerty, keyboard_zuro, paused, start_with_windows;
    friend bool operator==(const CheckMarks&, const CheckMarks&) = default;
};

CheckMarks settings_check_marks(KeyboardChoice choice, bool paused, bool start_with_windows);

// The command a WM_COMMAND from the control (or dialog command) id stands for,
// from the window's table; ids of no command stand for None.
UiCommand settings_command(int control_id);

} // namespace pellix
