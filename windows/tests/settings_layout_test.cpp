// The settings window's portable side: scaling, the control table, button
// geometry, texts and the command table.
#include "pellix/unicode.hpp"
#include "window/settings_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace pellix {
namespace {

// Pins the numbers and tables behind the settings window, worked out without opening one: scaling,
// fonts, control positions, button shapes, colours, texts and the command each control id stands
// for. Many checks read the one table from settings_controls() and tie it to other functions by
// control id, so ids, table order and styles have to change together. Expected pixels are written
// out as literals so that a change in rounding shows.
struct ScaleCase {
    int units;
    unsigned dpi;
    int pixels;
};

class ScaleToDpi : public testing::TestWithParam<ScaleCase> {};

// The pixels are units x dpi / 96 with the fraction cut off, not rounded: 446 units at 120 dpi
// give 557.5 and so 557. The last row multiplies to 5,760,000,000, past what 32 bits hold, before
// the division brings it back to 60,000,000.
TEST_P(ScaleToDpi, TruncatesTheProduct) {
    EXPECT_EQ(scale_to_dpi(GetParam().units, GetParam().dpi), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleToDpi,
                         testing::Values(ScaleCase{400, 96, 400}, ScaleCase{634, 96, 634},
                                         ScaleCase{400, 144, 600}, ScaleCase{634, 144, 951},
                                         ScaleCase{10, 144, 15}, ScaleCase{3, 144, 4},
                                         ScaleCase{3, 120, 3}, ScaleCase{446, 120, 557},
                                         // A product beyond 32 bits must not wrap.
                                         ScaleCase{30'000'000, 192, 60'000'000}));

// A point is 1/72 inch, so the height is points x dpi / 72: 10 at 120 dpi is 16.67 and yields -16,
// where rounding would give -17. Windows reads a negative font height as that of the characters, a
// positive one as that of the whole cell.
TEST(FontHeight, IsNegativePointsAtDpiTruncated) {
    EXPECT_EQ(font_height_for_dpi(10, 96), -13); // 13.33
    EXPECT_EQ(font_height_for_dpi(13, 96), -17); // 17.33
    EXPECT_EQ(font_height_for_dpi(24, 144), -48);
    EXPECT_EQ(font_height_for_dpi(10, 120), -16); // 16.67
}

TEST(FontFaces, FallBackToSegoeUiUnlessBothEmbeddedFacesWereAdded) {
    EXPECT_EQ(font_faces(true).regular, L"Albert Sans");
    EXPECT_EQ(font_faces(true).semibold, L"Albert Sans SemiBold");
    EXPECT_EQ(font_faces(false).regular, L"Segoe UI");
    EXPECT_EQ(font_faces(false).semibold, L"Segoe UI Semibold");
    EXPECT_TRUE(font_spec(FontRole::Title).semibold);
    EXPECT_EQ(font_spec(FontRole::Title).points, 24);
    EXPECT_EQ(font_spec(FontRole::Status).points, 13);
    EXPECT_FALSE(font_spec(FontRole::Body).semibold);
}

TEST(SettingsControls, FitTheClientAreaWithoutOverlapping) {
    const auto controls = settings_controls();
    for (const ControlSpec& c : controls) {
        EXPECT_GE(c.rect.x, 0);
        EXPECT_GE(c.rect.y, 0);
        EXPECT_LE(c.rect.x + c.rect.width, SETTINGS_CLIENT_WIDTH) << c.id;
        EXPECT_LE(c.rect.y + c.rect.height, SETTINGS_CLIENT_HEIGHT) << c.id;
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const UnitRect a = controls[i].rect, b = controls[j].rect;
            // Two boxes are apart when one ends at or before the other's start on either axis. The
            // <= lets edges touch: a box from x 20 to 148 may have a neighbour starting at 148.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "controls " << i << " and " << j;
        }
    }
    // The painted icon sits left of the title, clear of every control.
    EXPECT_LE(SETTINGS_ICON_POSITION + SETTINGS_ICON_SIZE, controls[0].rect.x);
}

// Tab order is the order of the table, not of the ids: 107 comes last, after 115. The radios 102,
// 103 and 117 to 119 have no tab stop, since arrow keys move within a group in Windows dialogs. A
// group runs from one STYLE_GROUP control to the next, so moving a row can change which radios
// belong together.
TEST(SettingsControls, TabOrderAndGroupsFollowTheTable) {
    std::vector<int> tab_stops;
    std::vector<int> group_starts;
    std::set<int> ids;
    for (const ControlSpec& c : settings_controls()) {
        if (c.style & STYLE_TAB_STOP) {
            tab_stops.push_back(c.id);
        }
        if (c.style & STYLE_GROUP) {
            group_starts.push_back(c.id);
        }
        if (c.id != 0) {
            EXPECT_TRUE(ids.insert(c.id).second) << "duplicate id " << c.id;
        }
    }
    EXPECT_EQ(tab_stops, (std::vector<int>{101, 116, 120, 121, 122, 123, 124, 104, 105, 109, 112,
                                           113, 106, 115, 107}));
    EXPECT_EQ(group_starts, (std::vector<int>{101, 116, 120, 104, 109, 106}));
    EXPECT_EQ(ids.size(), 25u);
}

TEST(SettingsControls, ButtonKindsAndFonts) {
    for (const ControlSpec& c : settings_controls()) {
        // The low four bits of a button's style hold its type as one number, not as separate
        // flags. In other window classes the same bits mean something else, hence the extra test
        // for BUTTON.
        const std::uint32_t kind = c.style & 0xF;
        EXPECT_EQ(is_owner_drawn(c.id), kind == STYLE_OWNER_DRAW && c.class_name == L"BUTTON")
            << c.id;
        // The chain goes by id ranges, so the keyboard, spelling and language ids must stay
        // consecutive: 101 to 103, 116 to 119 and 120 to 124. A new id inside a range is held to
        // that range's button kind.
        if (c.id == ID_QUIT || c.id == ID_CLOSE) {
            EXPECT_EQ(c.font, FontRole::BodySemibold);
        } else if (is_link(c.id)) {
            EXPECT_EQ(c.font, FontRole::Link);
            EXPECT_TRUE(font_spec(c.font).underline);
        } else if ((c.id >= ID_KEYBOARD_AUTO && c.id <= ID_KEYBOARD_ZURO) ||
                   (c.id >= ID_SPELLING_AMERICAN && c.id <= ID_SPELLING_CANADIAN)) {
            EXPECT_EQ(kind, STYLE_AUTO_RADIO);
        } else if (c.id == ID_PAUSE || c.id == ID_START_WITH_WINDOWS ||
                   (c.id >= ID_LANGUAGE_FRENCH && c.id <= ID_LANGUAGE_POLISH)) {
            EXPECT_EQ(kind, STYLE_AUTO_CHECK);
        } else if (c.id == ID_MADE_BY) {
            // Centred in its box as the links' texts are in theirs: one baseline.
            EXPECT_EQ(c.style, STYLE_RIGHT | STYLE_CENTER_IMAGE);
        } else if (c.class_name == L"STATIC") {
            EXPECT_EQ(c.style, c.id == ID_VERSION ? STYLE_RIGHT : 0u) << c.id;
        }
    }
    EXPECT_EQ(settings_controls()[3].id, ID_COUNT_NUMBER);
    EXPECT_EQ(settings_controls()[3].font, FontRole::Title);
}

// "pellix.app     Made by Zuro     Your words and apps": the product link's
// text starts where every other text does, "Made by" ends just before the
// maker's link, the words link comes last.
TEST(SettingsLinks, TextsInARowOpeningTheirPages) {
    const auto controls = settings_controls();
    const auto find = [&controls](int id) {
        return *std::find_if(controls.begin(), controls.end(),
                             [id](const ControlSpec& c) { return c.id == id; });
    };
    const ControlSpec product = find(ID_PRODUCT_LINK), made_by = find(ID_MADE_BY),
                      maker = find(ID_MAKER_LINK), words = find(ID_WORDS_LINK);
    EXPECT_EQ(product.text, L"pellix.app");
    EXPECT_EQ(made_by.text, L"Made by");
    EXPECT_EQ(maker.text, L"Zuro");
    EXPECT_EQ(words.text, L"Your words and apps");
    EXPECT_EQ(words.rect.y, maker.rect.y);
    EXPECT_LT(maker.rect.x + maker.rect.width, words.rect.x);
    // The box starts LINK_PADDING left of 20, so that the text inside it lines up at 20.
    EXPECT_EQ(product.rect.x + LINK_PADDING, 20);
    EXPECT_EQ(product.rect.y, made_by.rect.y);
    EXPECT_EQ(maker.rect.y, made_by.rect.y);
    EXPECT_LE(product.rect.x + product.rect.width, made_by.rect.x);
    EXPECT_LE(made_by.rect.x + made_by.rect.width, maker.rect.x);
    EXPECT_LE(maker.rect.x - (made_by.rect.x + made_by.rect.width), 4) << "one space apart";
    EXPECT_EQ(settings_command(ID_PRODUCT_LINK), open_page_command(WebPage::Product));
    EXPECT_EQ(settings_command(ID_MAKER_LINK), open_page_command(WebPage::KeyboardMaker));
    EXPECT_EQ(settings_command(ID_WORDS_LINK), plain_command(UiCommandKind::OpenWordsWindow));
}

// The rectangle is left, top, right, bottom and corner diameter; an arc is the left and top of its
// square, the size, the start angle and the sweep. The far corners step back by the diameter: 110
// - 20 = 90 and 58 - 20 = 38. Each arc ends at the angle where the next begins (180 + 90 = 270),
// so joined in this order they close the outline.
TEST(RoundedRectArcs, AreFourQuarterTurnsInsideCornerSquares) {
    const auto arcs = rounded_rect_arcs({10, 20, 110, 58, 20});
    EXPECT_EQ(arcs[0], (Arc{10, 20, 20, 180, 90}));
    EXPECT_EQ(arcs[1], (Arc{90, 20, 20, 270, 90}));
    EXPECT_EQ(arcs[2], (Arc{90, 38, 20, 0, 90}));
    EXPECT_EQ(arcs[3], (Arc{10, 38, 20, 90, 90}));
}

TEST(ButtonShapes, At144DpiRadiusIs15AndPressOffset4) {
    const PixelRect close{402, 597, 570, 654};
    const ButtonMetrics rest = button_metrics(144, false);
    EXPECT_EQ(rest.radius, 15);
    EXPECT_EQ(rest.edge, 6);
    EXPECT_EQ(rest.press, 0);
    EXPECT_EQ(rest.focus_pen, 3);
    EXPECT_EQ(button_metrics(144, true).press, 4);

    // At rest the face stops 6 above the bottom of the edge shape (654 - 6 = 648), which leaves
    // the edge showing below it. The fifth number is the corner diameter, twice the radius of 15.
    // The focus ring is the face drawn in by 6 on every side: 402 + 6 = 408, 648 - 6 = 642.
    const ButtonShapes up = button_shapes(close, 144, false);
    EXPECT_EQ(up.edge, (RoundedRect{402, 597, 570, 654, 30}));
    EXPECT_EQ(up.face, (RoundedRect{402, 597, 570, 648, 30}));
    EXPECT_EQ(up.focus_ring, (RoundedRect{408, 603, 564, 642, 24}));
    EXPECT_EQ(up.focus_pen_width, 3.0f);
    EXPECT_EQ(up.text, (PixelRect{402, 597, 570, 648}));

    // Pressed: face and text move down by 4 and the visible edge shrinks to 2.
    const ButtonShapes down = button_shapes(close, 144, true);
    // The top of the edge shape moves down with the face, or a strip of it would show above; its
    // bottom stays at 654. The face keeps its height of 51: 648 - 597 and 652 - 601.
    EXPECT_EQ(down.edge, (RoundedRect{402, 601, 570, 654, 30}));
    EXPECT_EQ(down.face, (RoundedRect{402, 601, 570, 652, 30}));
    EXPECT_EQ(down.focus_ring, (RoundedRect{408, 607, 564, 646, 24}));
    EXPECT_EQ(down.text, (PixelRect{402, 601, 570, 652}));
}

// The border takes one pixel off the left, top and right of the face (20 to 21, 398 to 399, 148 to
// 147). The bottom stays at 432, since 4 pixels of edge already show there. The text box is
// untouched, so a border moves no label.
TEST(ButtonShapes, ABorderRingsTheFaceWithTheEdgeColour) {
    const PixelRect quit{20, 398, 148, 436};
    const ButtonShapes plain = button_shapes(quit, 96, false);
    const ButtonShapes bordered = button_shapes(quit, 96, false, true);
    EXPECT_EQ(bordered.edge, plain.edge);
    EXPECT_EQ(bordered.face, (RoundedRect{21, 399, 147, 432, 18}));
    EXPECT_EQ(bordered.text, plain.text);
    EXPECT_EQ(button_shapes(quit, 144, false, true).face.x1, 21.0f); // 1.5 units: one pixel
}

// The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance from 0 to 1, so black and
// white give 1.05 / 0.05 = 21 in either order and equal colours give 1.
TEST(ContrastRatio, FollowsRelativeLuminance) {
    EXPECT_DOUBLE_EQ(contrast_ratio({0, 0, 0}, {255, 255, 255}), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio({255, 255, 255}, {0, 0, 0}), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio({0x77, 0x77, 0x77}, {0x77, 0x77, 0x77}), 1.0);
    // The link colour the window had (#3096FA on #F0EFEC) was 2.66:1.
    EXPECT_NEAR(contrast_ratio({0x30, 0x96, 0xFA}, COLOUR_BACKGROUND), 2.66, 0.01);
}

// Passed where high contrast is off, to show that the palette keeps to the window's own colours
// even when system ones are at hand.
const SystemColours HIGH_CONTRAST_BLACK{
    {0, 0, 0}, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0}, {0, 0, 0}, {0xFF, 0xFF, 0xFF}};

// Every text reaches 4.5:1 against what is behind it and every control's
// boundary 3:1 against the window.
TEST(SettingsPalette, OwnColoursMeetTheContrastMinimums) {
    const SettingsPalette p = settings_palette(false, HIGH_CONTRAST_BLACK);
    EXPECT_TRUE(p.painted_faces);
    EXPECT_EQ(p.background, COLOUR_BACKGROUND);
    EXPECT_GE(contrast_ratio(p.text, p.background), 4.5);
    EXPECT_GE(contrast_ratio(p.count, p.background), 4.5);
    EXPECT_GE(contrast_ratio(p.link, p.background), 4.5);
    EXPECT_NE(p.link, p.text);
    for (const int id : {ID_CLOSE, ID_QUIT}) {
        const ButtonColours& b = button_colours(p, id == ID_CLOSE);
        EXPECT_GE(contrast_ratio(b.text, b.face), 4.5) << id;
        // The boundary: the face itself, or the edge colour ringing it.
        const Rgb boundary = b.border ? b.edge : b.face;
        EXPECT_GE(contrast_ratio(boundary, p.background), 3.0) << id;
    }
    EXPECT_EQ(button_colours(p, true).face, COLOUR_ACCENT);
    EXPECT_EQ(button_colours(p, false).face, COLOUR_QUIET_FACE);
    EXPECT_TRUE(button_colours(p, false).border);
    EXPECT_EQ(static_text_colour(p, ID_COUNT_NUMBER), COLOUR_ACCENT);
    EXPECT_EQ(static_text_colour(p, ID_COUNT_LABEL), COLOUR_INK);
    EXPECT_EQ(static_text_colour(p, ID_MADE_BY), COLOUR_INK);
    EXPECT_EQ(opaque_argb(COLOUR_ACCENT_EDGE), 0xFF1F5640u);
}

// Each system colour gets its own three numbers, so a palette entry taken from the wrong field
// cannot pass. The count loses its accent and follows the window text, and both buttons share one
// look.
TEST(SettingsPalette, HighContrastUsesTheSystemColoursAndNoPaintedFaces) {
    const SystemColours system{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}};
    const SettingsPalette p = settings_palette(true, system);
    EXPECT_FALSE(p.painted_faces);
    EXPECT_EQ(p.background, system.window);
    EXPECT_EQ(p.text, system.window_text);
    EXPECT_EQ(p.count, system.window_text);
    EXPECT_EQ(p.link, system.hot_light);
    for (const int id : {ID_CLOSE, ID_QUIT}) {
        const ButtonColours& b = button_colours(p, id == ID_CLOSE);
        EXPECT_EQ(b.face, system.button_face) << id;
        EXPECT_EQ(b.text, system.button_text) << id;
        EXPECT_EQ(b.edge, system.button_text) << id;
        EXPECT_TRUE(b.border) << id;
    }
}

// Pause wins over the layout. The layout's name appears for the Standard keyboard only, so with
// Zuro the QWERTZ passed in leaves no trace.
TEST(SettingsTexts, StatusLineFollowsPauseAndLayout) {
    EXPECT_EQ(settings_status_text(true, LayoutId::Zuro, "QWERTY"), "Pellix is paused");
    EXPECT_EQ(settings_status_text(false, LayoutId::Standard, "QWERTZ"),
              "Pellix is on: fixing for the Standard keyboard (QWERTZ)");
    EXPECT_EQ(settings_status_text(false, LayoutId::Zuro, "QWERTZ"),
              "Pellix is on: fixing for the Zuro keyboard");
}

// The marks are, in order, the keyboard radios (Auto, Qwerty, Zuro), paused, start with Windows,
// then the spellings (American, British, BritishOxford, Canadian) and the languages. The helper
// leaves languages at their default, hence the empty last array.
TEST(SettingsTexts, CheckMarksSetExactlyOneRadioOfEachGroup) {
    const auto view = [](KeyboardChoice choice, bool paused, bool start, EnglishSpelling spelling) {
        return SettingsView{paused, LayoutId::Standard, "QWERTY", choice, start, spelling};
    };
    EXPECT_EQ(
        settings_check_marks(view(KeyboardChoice::Auto, false, true, EnglishSpelling::American)),
        (CheckMarks{true, false, false, false, true, {true, false, false, false}, {}}));
    EXPECT_EQ(
        settings_check_marks(view(KeyboardChoice::Qwerty, true, false, EnglishSpelling::British)),
        (CheckMarks{false, true, false, true, false, {false, true, false, false}, {}}));
    EXPECT_EQ(
        settings_check_marks(view(KeyboardChoice::Zuro, false, false, EnglishSpelling::Canadian)),
        (CheckMarks{false, false, true, false, false, {false, false, false, true}, {}}));
    EXPECT_EQ(settings_check_marks(
                  view(KeyboardChoice::Auto, false, false, EnglishSpelling::BritishOxford))
                  .spelling,
              (std::array<bool, 4>{false, false, true, false}));
}

// Languages combine freely as bits, unlike the radios: French and Dutch fill places 0 and 3 of the
// five, and a default view ticks none.
TEST(SettingsTexts, CheckMarksTickEachChosenLanguage) {
    SettingsView view;
    EXPECT_EQ(settings_check_marks(view).languages, (std::array<bool, 5>{}));
    view.languages = language_bit(Language::French) | language_bit(Language::Dutch);
    EXPECT_EQ(settings_check_marks(view).languages,
              (std::array<bool, 5>{true, false, false, true, false}));
    view.languages = ALL_LANGUAGES;
    EXPECT_EQ(settings_check_marks(view).languages,
              (std::array<bool, 5>{true, true, true, true, true}));
}

// One box a language, named and acting as other_languages() lists them.
TEST(SettingsTexts, LanguageBoxesFollowTheEnginesList) {
    const auto languages = other_languages();
    // Checked first because the loop derives each id from the list index; a sixth language would
    // otherwise run on to id 125, past the last box.
    ASSERT_EQ(languages.size(), LANGUAGE_BOX_COUNT);
    const auto controls = settings_controls();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const int id = ID_LANGUAGE_FRENCH + static_cast<int>(i);
        const auto control = std::find_if(controls.begin(), controls.end(),
                                          [id](const ControlSpec& c) { return c.id == id; });
        ASSERT_NE(control, controls.end()) << id;
        // The list is UTF-8 and the control text wide, so both become UTF-16; the text is copied
        // unit by unit because wchar_t and char16_t are distinct types.
        EXPECT_EQ(unicode::utf8_to_utf16(languages[i].name),
                  std::u16string(control->text.begin(), control->text.end()))
            << id;
        EXPECT_EQ(settings_command(id), toggle_language_command(languages[i].language)) << id;
    }
}

// The window and the tray menu name each spelling alike.
TEST(SettingsTexts, SpellingRadiosSayWhatTheTrayMenuSays) {
    for (std::size_t i = 0; i < ENGLISH_SPELLING_COUNT; ++i) {
        // The index serves as both id offset and enum value, so radios and enum must run in the
        // same order: 116 + 2 is BritishOxford.
        const int id = ID_SPELLING_AMERICAN + static_cast<int>(i);
        const auto controls = settings_controls();
        const auto control = std::find_if(controls.begin(), controls.end(),
                                          [id](const ControlSpec& c) { return c.id == id; });
        ASSERT_NE(control, controls.end()) << id;
        EXPECT_EQ(unicode::utf8_to_utf16(spelling_choice_label(static_cast<EnglishSpelling>(i))),
                  std::u16string(control->text.begin(), control->text.end()))
            << id;
    }
}

struct CommandCase {
    int id;
    UiCommand command;
};

class SettingsCommandTable : public testing::TestWithParam<CommandCase> {};

TEST_P(SettingsCommandTable, MapsTheControlId) {
    EXPECT_EQ(settings_command(GetParam().id), GetParam().command);
}

// Shared by three ids: 107 is in the control table, while 1 and 2 are Windows' IDOK and IDCANCEL,
// which dialog keyboard handling sends for Enter and Escape.
constexpr UiCommand CLOSE = plain_command(UiCommandKind::CloseWindow);

// Ids are written as numbers so that renumbering a constant shows up here. Ids without an action
// expect {}, a default UiCommand; 121 and 123 are covered by the language box test above.
INSTANTIATE_TEST_SUITE_P(
    Ids, SettingsCommandTable,
    testing::Values(CommandCase{101, choose_keyboard_command(KeyboardChoice::Auto)},
                    CommandCase{102, choose_keyboard_command(KeyboardChoice::Qwerty)},
                    CommandCase{103, choose_keyboard_command(KeyboardChoice::Zuro)},
                    CommandCase{104, plain_command(UiCommandKind::TogglePause)},
                    CommandCase{105, plain_command(UiCommandKind::ToggleStartWithWindows)},
                    CommandCase{106, plain_command(UiCommandKind::Quit)},
                    CommandCase{109, open_page_command(WebPage::Product)},
                    CommandCase{112, open_page_command(WebPage::KeyboardMaker)},
                    CommandCase{113, plain_command(UiCommandKind::OpenWordsWindow)},
                    CommandCase{115, plain_command(UiCommandKind::OpenAbout)},
                    CommandCase{116, choose_spelling_command(EnglishSpelling::American)},
                    CommandCase{117, choose_spelling_command(EnglishSpelling::British)},
                    CommandCase{118, choose_spelling_command(EnglishSpelling::BritishOxford)},
                    CommandCase{119, choose_spelling_command(EnglishSpelling::Canadian)},
                    CommandCase{120, toggle_language_command(Language::French)},
                    CommandCase{122, toggle_language_command(Language::Portuguese)},
                    CommandCase{124, toggle_language_command(Language::Polish)},
                    CommandCase{107, CLOSE}, CommandCase{1, CLOSE}, CommandCase{2, CLOSE},
                    // The static controls never act through WM_COMMAND.
                    CommandCase{0, {}}, CommandCase{100, {}}, CommandCase{108, {}},
                    CommandCase{110, {}}, CommandCase{111, {}}, CommandCase{3, {}}));

} // namespace
} // namespace pellix
