// What the settings window looks like, as data: the client size, the child
// controls in creation (and tab) order, fonts, colours, the geometry of the
// two painted buttons, the texts refresh writes and the command each id stands for.
// The Win32 side only carries these out.
#pragma once

#include "pellix/engine.hpp"
#include "state/settings_file.hpp"
#include "window/ui_command.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pellix {

// Sizes and positions are in units of 1/96 inch.
inline constexpr int SETTINGS_CLIENT_WIDTH = 400;
inline constexpr int SETTINGS_CLIENT_HEIGHT = 634;
inline constexpr int SETTINGS_ICON_POSITION = 20; // x and y of the painted icon
inline constexpr int SETTINGS_ICON_SIZE = 44;
inline constexpr unsigned SETTINGS_TIMER_ID = 1;
inline constexpr unsigned SETTINGS_TIMER_PERIOD_MS = 1000;

// units × dpi ÷ 96, truncated toward zero.
int scale_to_dpi(int units, unsigned dpi);

// A font height for CreateFontW: −(points × dpi ÷ 72), the division truncated.
int font_height_for_dpi(int points, unsigned dpi);

enum class FontRole : std::uint8_t { Body = 0, BodySemibold = 1, Status = 2, Title = 3, Link = 4 };
inline constexpr std::size_t FONT_ROLE_COUNT = 5;

struct FontSpec {
    int points;
    bool semibold;  // the semibold face, not a heavier weight: every font has weight 400
    bool underline; // the links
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
inline constexpr int ID_PRODUCT_LINK = 109;
inline constexpr int ID_COUNT_LABEL = 110;
inline constexpr int ID_MADE_BY = 111;
inline constexpr int ID_MAKER_LINK = 112;
inline constexpr int ID_WORDS_LINK = 113;
inline constexpr int ID_VERSION = 114;
inline constexpr int ID_ABOUT_LINK = 115;
// The four spellings, in the order of EnglishSpelling.
inline constexpr int ID_SPELLING_AMERICAN = 116;
inline constexpr int ID_SPELLING_BRITISH = 117;
inline constexpr int ID_SPELLING_OXFORD = 118;
inline constexpr int ID_SPELLING_CANADIAN = 119;
// The boxes of the other languages, in the order other_languages() lists them.
inline constexpr int ID_LANGUAGE_FRENCH = 120;
inline constexpr int ID_LANGUAGE_SPANISH = 121;
inline constexpr int ID_LANGUAGE_PORTUGUESE = 122;
inline constexpr int ID_LANGUAGE_DUTCH = 123;
inline constexpr int ID_LANGUAGE_POLISH = 124;
inline constexpr std::size_t LANGUAGE_BOX_COUNT = 5;
inline constexpr int ID_DIALOG_OK = 1;     // IDOK: Enter under dialog keyboard handling
inline constexpr int ID_DIALOG_CANCEL = 2; // IDCANCEL: Esc

// Window styles the table uses (the platform's values).
inline constexpr std::uint32_t STYLE_CHILD = 0x40000000;    // WS_CHILD
inline constexpr std::uint32_t STYLE_VISIBLE = 0x10000000;  // WS_VISIBLE
inline constexpr std::uint32_t STYLE_GROUP = 0x00020000;    // WS_GROUP
inline constexpr std::uint32_t STYLE_TAB_STOP = 0x00010000; // WS_TABSTOP
inline constexpr std::uint32_t STYLE_AUTO_CHECK = 0x3;      // BS_AUTOCHECKBOX
inline constexpr std::uint32_t STYLE_AUTO_RADIO = 0x9;      // BS_AUTORADIOBUTTON
inline constexpr std::uint32_t STYLE_OWNER_DRAW = 0xB;      // BS_OWNERDRAW
inline constexpr std::uint32_t STYLE_RIGHT = 0x2;           // SS_RIGHT
inline constexpr std::uint32_t STYLE_CENTER_IMAGE = 0x200;  // SS_CENTERIMAGE: one line, centred
                                                            // in height as a link's text is
inline constexpr std::uint32_t STYLE_BORDER = 0x00800000;   // WS_BORDER
inline constexpr std::uint32_t SETTINGS_WINDOW_STYLE =
    0x00CA0000; // caption, system menu, minimise box

struct UnitRect {
    int x, y, width, height;
};

struct ControlSpec {
    int id;
    std::wstring_view class_name;
    std::wstring_view text; // empty for the texts refresh writes
    std::uint32_t style;    // without child and visible, which every control has
    UnitRect rect;
    FontRole font;
};

inline constexpr std::size_t SETTINGS_CONTROL_COUNT = 29;

// The child controls in creation order, which is also the tab order. The
// links are owner-drawn buttons, so Enter, Space, the focus cues and the
// colours work as on every other button.
std::span<const ControlSpec, SETTINGS_CONTROL_COUNT> settings_controls();

// The owner-drawn controls: the two buttons and the four links.
bool is_owner_drawn(int control_id);
bool is_link(int control_id);

// Text is drawn this far inside a link, where its focus ring goes.
inline constexpr int LINK_PADDING = 2;

struct Rgb {
    std::uint8_t r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb COLOUR_BACKGROUND{0xF0, 0xEF, 0xEC};
inline constexpr Rgb COLOUR_INK{0x1C, 0x1A, 0x17};
inline constexpr Rgb COLOUR_ACCENT{0x2D, 0x75, 0x58};
inline constexpr Rgb COLOUR_ACCENT_EDGE{0x1F, 0x56, 0x40};
inline constexpr Rgb COLOUR_LINK{0x1F, 0x56, 0x40};
inline constexpr Rgb COLOUR_QUIET_FACE{0xD9, 0xD2, 0xC5};
inline constexpr Rgb COLOUR_QUIET_EDGE{0x7D, 0x74, 0x67};

// Opaque ARGB with the same red, green and blue, as GDI+ takes colours.
std::uint32_t opaque_argb(Rgb colour);

// The contrast of two colours, from 1 to 21, by their relative luminance.
double contrast_ratio(Rgb a, Rgb b);

struct ButtonColours {
    Rgb face, edge, text; // text is also the focus ring's colour
    bool border;          // the edge colour also rings the face: its boundary
    friend bool operator==(const ButtonColours&, const ButtonColours&) = default;
};

// The colours Windows gives for a high-contrast theme (GetSysColor).
struct SystemColours {
    Rgb window, window_text, hot_light, button_face, button_text;
};

struct SettingsPalette {
    Rgb background; // the window, its static controls and around the buttons
    Rgb text;       // every text but the count and the links; the links' focus ring
    Rgb count;
    Rgb link;
    ButtonColours close, quit;
    bool painted_faces; // rounded faces; plain system-coloured buttons in high contrast
    friend bool operator==(const SettingsPalette&, const SettingsPalette&) = default;
};

// The window's own colours, or in high contrast the system's and no painted faces.
SettingsPalette settings_palette(bool high_contrast, const SystemColours& system);

// Text colour of a static control, radio button or check box.
Rgb static_text_colour(const SettingsPalette& palette, int control_id);

// A window's "Close" is accented, "Quit Pellix" and every other button quiet.
const ButtonColours& button_colours(const SettingsPalette& palette, bool accented);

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

// With a border, the face sits one unit (at least a pixel) inside the edge on
// the left, top and right, so the edge colour rings it.
ButtonShapes button_shapes(const PixelRect& item, unsigned dpi, bool pressed, bool border = false);

// What the window shows of the program's state; its owner hands it over on
// every refresh, so the window reads no state of its own.
struct SettingsView {
    bool paused = false;
    LayoutId layout = LayoutId::Standard;
    std::string board; // the standard layout's letters ("QWERTZ")
    KeyboardChoice keyboard_choice = KeyboardChoice::Auto;
    bool start_with_windows = false;
    EnglishSpelling spelling = EnglishSpelling::American;
    LanguageSet languages = NO_LANGUAGES;
};

// "Pellix is paused", or "Pellix is on: fixing for the " and the keyboard's
// name (keyboard_name).
std::string settings_status_text(bool paused, LayoutId layout, std::string_view board);

struct CheckMarks {
    bool keyboard_auto, keyboard_qwerty, keyboard_zuro, paused, start_with_windows;
    std::array<bool, ENGLISH_SPELLING_COUNT> spelling; // in the order of EnglishSpelling
    std::array<bool, LANGUAGE_BOX_COUNT> languages;    // in the order of other_languages()
    friend bool operator==(const CheckMarks&, const CheckMarks&) = default;
};

CheckMarks settings_check_marks(const SettingsView& view);

// The command a WM_COMMAND from the control (or dialog command) id stands for,
// from the window's table; ids of no command stand for None.
UiCommand settings_command(int control_id);

} // namespace pellix
