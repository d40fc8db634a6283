/*
 * Works out what the settings window and its painted buttons need from constant tables and the
 * arguments passed in, and keeps no state. The control id ties the parts together: a row of
 * CONTROLS places a control, is_link and is_owner_drawn say how it is drawn, and settings_command
 * says what it asks for. For a painted button, button_metrics scales the measures, button_shapes
 * lays out the rectangles, and rounded_rect_arcs turns those into arcs for the drawing code.
 */
#include "window/settings_layout.hpp"

#include "base/product_info.hpp"
#include "window/web_pages.hpp"

#include <algorithm>
#include <cmath>

namespace pellix {

// At 144 DPI 38 units are 57 pixels; at 120 DPI 3 units are 3.75, cut to 3, and −5 units are
// −6.25, cut to −6.
int scale_to_dpi(int units, unsigned dpi) {
    // In 64 bits, so a large value at a high DPI cannot overflow; C++ division
    // truncates toward zero, which is what negative offsets need as well.
    return static_cast<int>(static_cast<long long>(units) * static_cast<long long>(dpi) / 96);
}

// A negative height asks CreateFontW for the size of the characters without internal leading. 10
// points at 96 DPI are 13.33, so −13; 24 points give −32.
int font_height_for_dpi(int points, unsigned dpi) {
    return -static_cast<int>(static_cast<long long>(points) * static_cast<long long>(dpi) / 72);
}

FontSpec font_spec(FontRole role) {
    switch (role) {
    case FontRole::Body:
        return {10, false, false};
    case FontRole::BodySemibold:
        return {10, true, false};
    case FontRole::Status:
        return {13, false, false};
    case FontRole::Title:
        return {24, true, false};
    case FontRole::Link:
        return {10, false, true};
    }
    return {10, false, false};
}

FontFaces font_faces(bool embedded_fonts_added) {
    if (embedded_fonts_added) {
        return {L"Albert Sans", L"Albert Sans SemiBold"};
    }
    return {L"Segoe UI", L"Segoe UI Semibold"};
}

namespace {

// Auto radio buttons clear the others of their group, and a group runs from one STYLE_GROUP
// control to the next, so the first button of each set carries that style.
constexpr std::uint32_t RADIO = STYLE_AUTO_RADIO;
constexpr std::uint32_t CHECK = STYLE_AUTO_CHECK;

// Each row is id, class, text, style, {x, y, width, height} and font role. More rows than
// SETTINGS_CONTROL_COUNT would not compile; fewer would leave zeroed controls at the end.
// Positions must fit the client size: the lowest buttons end at 586 + 38 = 624 of 634.
constexpr std::array<ControlSpec, SETTINGS_CONTROL_COUNT> CONTROLS{{
    {0, L"STATIC", L"Pellix", 0, {72, 22, 180, 40}, FontRole::Title},
    // The version record's number, where the product's name stands.
    {ID_VERSION,
     L"STATIC",
     L"Version " PELLIX_VERSION_TEXT,
     STYLE_RIGHT,
     {260, 38, 120, 20},
     FontRole::Body},
    {ID_STATUS, L"STATIC", L"", 0, {20, 80, 360, 26}, FontRole::Status},
    {ID_COUNT_NUMBER, L"STATIC", L"", 0, {20, 114, 360, 44}, FontRole::Title},
    {ID_COUNT_LABEL, L"STATIC", L"", 0, {20, 158, 360, 22}, FontRole::Body},
    {0, L"STATIC", L"Keyboard", 0, {20, 196, 360, 20}, FontRole::BodySemibold},
    {ID_KEYBOARD_AUTO,
     L"BUTTON",
     L"Detect the keyboard I type on",
     RADIO | STYLE_GROUP | STYLE_TAB_STOP,
     {20, 218, 360, 24},
     FontRole::Body},
    {ID_KEYBOARD_QWERTY,
     L"BUTTON",
     STANDARD_KEYBOARD_CHOICE_WIDE,
     RADIO,
     {20, 242, 360, 24},
     FontRole::Body},
    {ID_KEYBOARD_ZURO,
     L"BUTTON",
     ZURO_KEYBOARD_CHOICE_WIDE,
     RADIO,
     {20, 266, 360, 24},
     FontRole::Body},
    {0, L"STATIC", L"English spelling", 0, {20, 302, 360, 20}, FontRole::BodySemibold},
    {ID_SPELLING_AMERICAN,
     L"BUTTON",
     AMERICAN_SPELLING_CHOICE_WIDE,
     RADIO | STYLE_GROUP | STYLE_TAB_STOP,
     {20, 324, 360, 24},
     FontRole::Body},
    {ID_SPELLING_BRITISH,
     L"BUTTON",
     BRITISH_SPELLING_CHOICE_WIDE,
     RADIO,
     {20, 348, 360, 24},
     FontRole::Body},
    {ID_SPELLING_OXFORD,
     L"BUTTON",
     OXFORD_SPELLING_CHOICE_WIDE,
     RADIO,
     {20, 372, 360, 24},
     FontRole::Body},
    {ID_SPELLING_CANADIAN,
     L"BUTTON",
     CANADIAN_SPELLING_CHOICE_WIDE,
     RADIO,
     {20, 396, 360, 24},
     FontRole::Body},
    {0, L"STATIC", L"I also write in", 0, {20, 432, 360, 20}, FontRole::BodySemibold},
    // Three to a row; each box is a tab stop of its own, as check boxes are.
    {ID_LANGUAGE_FRENCH,
     L"BUTTON",
     L"French",
     CHECK | STYLE_GROUP | STYLE_TAB_STOP,
     {20, 454, 120, 24},
     FontRole::Body},
    {ID_LANGUAGE_SPANISH,
     L"BUTTON",
     L"Spanish",
     CHECK | STYLE_TAB_STOP,
     {140, 454, 120, 24},
     FontRole::Body},
    {ID_LANGUAGE_PORTUGUESE,
     L"BUTTON",
     L"Portuguese",
     CHECK | STYLE_TAB_STOP,
     {260, 454, 120, 24},
     FontRole::Body},
    {ID_LANGUAGE_DUTCH,
     L"BUTTON",
     L"Dutch",
     CHECK | STYLE_TAB_STOP,
     {20, 478, 120, 24},
     FontRole::Body},
    {ID_LANGUAGE_POLISH,
     L"BUTTON",
     L"Polish",
     CHECK | STYLE_TAB_STOP,
     {140, 478, 120, 24},
     FontRole::Body},
    // Side by side, on the languages' columns.
    {ID_PAUSE,
     L"BUTTON",
     L"Pause",
     CHECK | STYLE_GROUP | STYLE_TAB_STOP,
     {20, 514, 120, 24},
     FontRole::Body},
    {ID_START_WITH_WINDOWS,
     L"BUTTON",
     L"Start with Windows",
     CHECK | STYLE_TAB_STOP,
     {140, 514, 240, 24},
     FontRole::Body},
    // "pellix.app     Made by Zuro     Your words and apps": the text of each
    // link starts LINK_PADDING inside it, the product link's at x 20 like
    // every other text. The last link opens the program's own words window.
    {ID_PRODUCT_LINK,
     L"BUTTON",
     PRODUCT_WEB_HOST,
     STYLE_OWNER_DRAW | STYLE_GROUP | STYLE_TAB_STOP,
     {18, 552, 74, 22},
     FontRole::Link},
    // Centred in height like the links' texts, so all stand on one baseline.
    {ID_MADE_BY,
     L"STATIC",
     L"Made by",
     STYLE_RIGHT | STYLE_CENTER_IMAGE,
     {100, 552, 62, 22},
     FontRole::Body},
    {ID_MAKER_LINK,
     L"BUTTON",
     L"Zuro",
     STYLE_OWNER_DRAW | STYLE_TAB_STOP,
     {164, 552, 44, 22},
     FontRole::Link},
    {ID_WORDS_LINK,
     L"BUTTON",
     L"Your words and apps",
     STYLE_OWNER_DRAW | STYLE_TAB_STOP,
     {224, 552, 150, 22},
     FontRole::Link},
    {ID_QUIT,
     L"BUTTON",
     L"Quit Pellix",
     STYLE_OWNER_DRAW | STYLE_GROUP | STYLE_TAB_STOP,
     {20, 586, 128, 38},
     FontRole::BodySemibold},
    // Between the two buttons, level with their faces' middle: the window
    // with the third-party notices.
    {ID_ABOUT_LINK,
     L"BUTTON",
     L"About Pellix",
     STYLE_OWNER_DRAW | STYLE_TAB_STOP,
     {164, 592, 90, 22},
     FontRole::Link},
    {ID_CLOSE,
     L"BUTTON",
     L"Close",
     STYLE_OWNER_DRAW | STYLE_TAB_STOP,
     {268, 586, 112, 38},
     FontRole::BodySemibold},
}};

} // namespace

std::span<const ControlSpec, SETTINGS_CONTROL_COUNT> settings_controls() {
    return CONTROLS;
}

// Must name the same ids that carry STYLE_OWNER_DRAW in CONTROLS.
bool is_owner_drawn(int control_id) {
    return control_id == ID_QUIT || control_id == ID_CLOSE || is_link(control_id);
}

bool is_link(int control_id) {
    return control_id == ID_PRODUCT_LINK || control_id == ID_MAKER_LINK ||
           control_id == ID_WORDS_LINK || control_id == ID_ABOUT_LINK;
}

// COLOUR_ACCENT gives 0xFF2D7558. Red sits above green and blue here, while a GDI COLORREF has it
// in the lowest byte, so the two are not interchangeable.
std::uint32_t opaque_argb(Rgb colour) {
    return 0xFF000000u | (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) |
           colour.b;
}

namespace {

// sRGB channel to linear light.
double linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    // The curve is straight near black and a power above that: channel 10 is 0.0392 and is
    // divided, channel 11 is 0.0431 and takes the power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb colour) {
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

} // namespace

// The order of a and b does not matter. The 0.05 keeps the divisor above zero: white with black
// gives 1.05 / 0.05 = 21, equal colours 1.
double contrast_ratio(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

SettingsPalette settings_palette(bool high_contrast, const SystemColours& system) {
    if (high_contrast) {
        // One set serves both buttons, so accented changes nothing in high contrast. The border
        // flag has no effect there either: paint_plain_face outlines the face whatever it says.
        const ButtonColours plain{system.button_face, system.button_text, system.button_text, true};
        return {
            system.window, system.window_text, system.window_text, system.hot_light, plain, plain,
            false};
    }
    return {COLOUR_BACKGROUND,
            COLOUR_INK,
            COLOUR_ACCENT,
            COLOUR_LINK,
            {COLOUR_ACCENT, COLOUR_ACCENT_EDGE, COLOUR_BACKGROUND, false},
            {COLOUR_QUIET_FACE, COLOUR_QUIET_EDGE, COLOUR_INK, true},
            true};
}

Rgb static_text_colour(const SettingsPalette& palette, int control_id) {
    return control_id == ID_COUNT_NUMBER ? palette.count : palette.text;
}

// The reference points into palette and is valid as long as that is.
const ButtonColours& button_colours(const SettingsPalette& palette, bool accented) {
    return accented ? palette.close : palette.quit;
}

// Angles are in degrees, clockwise from the right: 180 starts at the circle's left and a sweep of
// 90 ends at its top. For (0, 0)–(100, 40) with diameter 20 the squares start at (0, 0), (80, 0),
// (80, 20) and (0, 20).
std::array<Arc, 4> rounded_rect_arcs(const RoundedRect& r) {
    const float d = r.diameter;
    return {{
        {r.x1, r.y1, d, 180.0f, 90.0f},
        {r.x2 - d, r.y1, d, 270.0f, 90.0f},
        {r.x2 - d, r.y2 - d, d, 0.0f, 90.0f},
        {r.x1, r.y2 - d, d, 90.0f, 90.0f},
    }};
}

// At 144 DPI a pressed button gives radius 15, edge 6, press 4 (4.5 cut) and focus pen 3. Press
// stays no greater than edge, so a pressed face does not run past the bottom of the item.
ButtonMetrics button_metrics(unsigned dpi, bool pressed) {
    return {scale_to_dpi(10, dpi), scale_to_dpi(4, dpi), pressed ? scale_to_dpi(3, dpi) : 0,
            scale_to_dpi(2, dpi)};
}

// A bordered button of 128 by 38 at (0, 0) and 96 DPI has its edge at (0, 0)–(128, 38), face (1,
// 1)–(127, 34), focus ring (4, 4)–(124, 30) and text (0, 0)–(128, 34). Pressing moves face, ring
// and text down by 3 but only the top of the edge, so the strip under the face shrinks from 4
// pixels to 1.
ButtonShapes button_shapes(const PixelRect& item, unsigned dpi, bool pressed, bool border) {
    const ButtonMetrics m = button_metrics(dpi, pressed);
    const auto f = [](int v) { return static_cast<float>(v); };
    const int l = item.left, t = item.top, r = item.right, b = item.bottom;
    const int e = m.edge, p = m.press;
    const int w = border ? std::max(1, scale_to_dpi(1, dpi)) : 0;
    ButtonShapes shapes{};
    shapes.edge = {f(l), f(t + p), f(r), f(b), f(2 * m.radius)};
    // No border width comes off the bottom, where the strip of edge already shows. The diameter
    // shrinks by twice the border, 20 to 18, so the top corners of edge and face share a centre.
    shapes.face = {f(l + w), f(t + p + w), f(r - w), f(b - e + p), f(2 * (m.radius - w))};
    shapes.focus_ring = {f(l + e), f(t + p + e), f(r - e), f(b - e + p - e), f(2 * m.radius - e)};
    shapes.focus_pen_width = f(m.focus_pen);
    shapes.text = {l, t + p, r, b - e + p};
    return shapes;
}

std::string settings_status_text(bool paused, LayoutId layout, std::string_view board) {
    if (paused) {
        return "Pellix is paused";
    }
    std::string text = "Pellix is on: fixing for the ";
    text += keyboard_name(layout, board);
    return text;
}

CheckMarks settings_check_marks(const SettingsView& view) {
    const KeyboardChoice choice = view.keyboard_choice;
    // Values follow the order of CheckMarks' fields. The empty braces clear both arrays, as the
    // language loop may fill its own just in part.
    CheckMarks marks{choice == KeyboardChoice::Auto,
                     choice == KeyboardChoice::Qwerty,
                     choice == KeyboardChoice::Zuro,
                     view.paused,
                     view.start_with_windows,
                     {},
                     {}};
    // Relies on the enumerators being numbered from 0 without gaps, in the order of the spelling
    // ids.
    for (std::size_t i = 0; i < ENGLISH_SPELLING_COUNT; ++i) {
        marks.spelling[i] = view.spelling == static_cast<EnglishSpelling>(i);
    }
    const std::span<const LanguageInfo> languages = other_languages();
    // A list shorter than the boxes leaves the last ones unchecked. refresh_settings_window gives
    // mark i to ID_LANGUAGE_FRENCH + i, so the list must keep the order of the ids.
    for (std::size_t i = 0; i < LANGUAGE_BOX_COUNT && i < languages.size(); ++i) {
        marks.languages[i] = (view.languages & language_bit(languages[i].language)) != 0;
    }
    return marks;
}

UiCommand settings_command(int control_id) {
    struct Row {
        int id;
        UiCommand command;
    };
    // A control whose id has no row does nothing when clicked, since post_command drops it. Close,
    // IDOK and IDCANCEL lead to the same command.
    static constexpr Row ROWS[] = {
        {ID_KEYBOARD_AUTO, choose_keyboard_command(KeyboardChoice::Auto)},
        {ID_KEYBOARD_QWERTY, choose_keyboard_command(KeyboardChoice::Qwerty)},
        {ID_KEYBOARD_ZURO, choose_keyboard_command(KeyboardChoice::Zuro)},
        {ID_SPELLING_AMERICAN, choose_spelling_command(EnglishSpelling::American)},
        {ID_SPELLING_BRITISH, choose_spelling_command(EnglishSpelling::British)},
        {ID_SPELLING_OXFORD, choose_spelling_command(EnglishSpelling::BritishOxford)},
        {ID_SPELLING_CANADIAN, choose_spelling_command(EnglishSpelling::Canadian)},
        {ID_LANGUAGE_FRENCH, toggle_language_command(Language::French)},
        {ID_LANGUAGE_SPANISH, toggle_language_command(Language::Spanish)},
        {ID_LANGUAGE_PORTUGUESE, toggle_language_command(Language::Portuguese)},
        {ID_LANGUAGE_DUTCH, toggle_language_command(Language::Dutch)},
        {ID_LANGUAGE_POLISH, toggle_language_command(Language::Polish)},
        {ID_PAUSE, plain_command(UiCommandKind::TogglePause)},
        {ID_START_WITH_WINDOWS, plain_command(UiCommandKind::ToggleStartWithWindows)},
        {ID_PRODUCT_LINK, open_page_command(WebPage::Product)},
        {ID_MAKER_LINK, open_page_command(WebPage::KeyboardMaker)},
        {ID_WORDS_LINK, plain_command(UiCommandKind::OpenWordsWindow)},
        {ID_ABOUT_LINK, plain_command(UiCommandKind::OpenAbout)},
        {ID_QUIT, plain_command(UiCommandKind::Quit)},
        {ID_CLOSE, plain_command(UiCommandKind::CloseWindow)},
        {ID_DIALOG_OK, plain_command(UiCommandKind::CloseWindow)},
        {ID_DIALOG_CANCEL, plain_command(UiCommandKind::CloseWindow)},
    };
    for (const Row& row : ROWS) {
        if (row.id == control_id) {
            return row.command;
        }
    }
    // Id 0 and the plain texts' ids end here; default_id and post_command test the result for
    // None.
    return {};
}

} // namespace pellix
