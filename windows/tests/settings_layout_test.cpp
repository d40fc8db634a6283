// The settings window's portable side: scaling, the control table, button
// geometry, texts and the command table.
#include "window/settings_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace pellix {
namespace {

struct ScaleCase {
    int units;
    unsigned dpi;
    int pixels;
};

class ScaleToDpi : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleToDpi, TruncatesTheProduct) {
    EXPECT_EQ(scale_to_dpi(GetParam().units, GetParam().dpi), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleToDpi,
                         testing::Values(ScaleCase{400, 96, 400}, ScaleCase{446, 96, 446},
                                         ScaleCase{400, 144, 600}, ScaleCase{446, 144, 669},
                                         ScaleCase{10, 144, 15}, ScaleCase{3, 144, 4},
                                         ScaleCase{3, 120, 3}, ScaleCase{446, 120, 557},
                                         // A product beyond 32 bits must not wrap.
                                         ScaleCase{30'000'000, 192, 60'000'000}));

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
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "controls " << i << " and " << j;
        }
    }
    // The painted icon sits left of the title, clear of every control.
    EXPECT_LE(SETTINGS_ICON_POSITION + SETTINGS_ICON_SIZE, controls[0].rect.x);
}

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
    EXPECT_EQ(tab_stops, (std::vector<int>{101, 104, 105, 109, 106, 107}));
    EXPECT_EQ(group_starts, (std::vector<int>{101, 104, 106}));
    EXPECT_EQ(ids.size(), 11u);
}

TEST(SettingsControls, ButtonKindsAndFonts) {
    for (const ControlSpec& c : settings_controls()) {
        const std::uint32_t kind = c.style & 0xF;
        if (c.id == ID_QUIT || c.id == ID_CLOSE) {
            EXPECT_EQ(kind, STYLE_OWNER_DRAW);
            EXPECT_EQ(c.font, FontRole::BodySemibold);
        } else if (c.id >= ID_KEYBOARD_AUTO && c.id <= ID_KEYBOARD_ZURO) {
            EXPECT_EQ(kind, STYLE_AUTO_RADIO);
        } else if (c.id == ID_PAUSE || c.id == ID_START_WITH_WINDOWS) {
            EXPECT_EQ(kind, STYLE_AUTO_CHECK);
        } else if (c.class_name == L"STATIC") {
            EXPECT_EQ(c.style, 0u);
        }
    }
    EXPECT_EQ(settings_controls()[2].id, ID_COUNT_NUMBER);
    EXPECT_EQ(settings_controls()[2].font, FontRole::Title);
}

TEST(SettingsLinkMarkup, HoldsTwoAnchorsWithTheWebPages) {
    EXPECT_EQ(settings_link_markup(), L"<a href=\"https://pellix.app/\">pellix.app</a>     Made by "
                                      L"<a href=\"https://zuro.dev/\">Zuro</a>     "
                                      L"<a id=\"words\">Your words and apps</a>");
}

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

    const ButtonShapes up = button_shapes(close, 144, false);
    EXPECT_EQ(up.edge, (RoundedRect{402, 597, 570, 654, 30}));
    EXPECT_EQ(up.face, (RoundedRect{402, 597, 570, 648, 30}));
    EXPECT_EQ(up.focus_ring, (RoundedRect{408, 603, 564, 642, 24}));
    EXPECT_EQ(up.focus_pen_width, 3.0f);
    EXPECT_EQ(up.text, (PixelRect{402, 597, 570, 648}));

    // Pressed: face and text move down by 4 and the visible edge shrinks to 2.
    const ButtonShapes down = button_shapes(close, 144, true);
    EXPECT_EQ(down.edge, (RoundedRect{402, 601, 570, 654, 30}));
    EXPECT_EQ(down.face, (RoundedRect{402, 601, 570, 652, 30}));
    EXPECT_EQ(down.focus_ring, (RoundedRect{408, 607, 564, 646, 24}));
    EXPECT_EQ(down.text, (PixelRect{402, 601, 570, 652}));
}

TEST(ButtonColours, CloseIsAccentedAndQuitIsQuiet) {
    EXPECT_EQ(button_colours(ID_CLOSE).face, (Rgb{0x2D, 0x75, 0x58}));
    EXPECT_EQ(button_colours(ID_CLOSE).edge, (Rgb{0x1F, 0x56, 0x40}));
    EXPECT_EQ(button_colours(ID_CLOSE).text, (Rgb{0xF0, 0xEF, 0xEC}));
    EXPECT_EQ(button_colours(ID_QUIT).face, (Rgb{0xD9, 0xD2, 0xC5}));
    EXPECT_EQ(button_colours(ID_QUIT).edge, (Rgb{0xC2, 0xB9, 0xA9}));
    EXPECT_EQ(button_colours(ID_QUIT).text, (Rgb{0x1C, 0x1A, 0x17}));
    EXPECT_EQ(opaque_argb(COLOUR_ACCENT_EDGE), 0xFF1F5640u);
    EXPECT_EQ(static_text_colour(ID_COUNT_NUMBER), COLOUR_ACCENT);
    EXPECT_EQ(static_text_colour(ID_COUNT_LABEL), COLOUR_INK);
    EXPECT_EQ(static_text_colour(0), COLOUR_INK);
}

TEST(SettingsTexts, StatusLineFollowsPauseAndLayout) {
    EXPECT_EQ(settings_status_text(true, LayoutId::Zuro), "Pellix is paused");
    EXPECT_EQ(settings_status_text(false, LayoutId::Standard),
              "Pellix is on: fixing for standard keyboard");
    EXPECT_EQ(settings_status_text(false, LayoutId::Zuro), "Pellix is on: fixing for Zuro");
}

TEST(SettingsTexts, CheckMarksSetExactlyOneRadio) {
    EXPECT_EQ(settings_check_marks(KeyboardChoice::Auto, false, true),
              (CheckMarks{true, false, false, false, true}));
    EXPECT_EQ(settings_check_marks(KeyboardChoice::Qwerty, true, false),
              (CheckMarks{false, true, false, true, false}));
    EXPECT_EQ(settings_check_marks(KeyboardChoice::Zuro, false, false),
              (CheckMarks{false, false, true, false, false}));
}

struct CommandCase {
    int id;
    UiCommand command;
};

class SettingsCommandTable : public testing::TestWithParam<CommandCase> {};

TEST_P(SettingsCommandTable, MapsTheControlId) {
    EXPECT_EQ(settings_command(GetParam().id), GetParam().command);
}

constexpr UiCommand CLOSE = plain_command(UiCommandKind::CloseWindow);

INSTANTIATE_TEST_SUITE_P(
    Ids, SettingsCommandTable,
    testing::Values(CommandCase{101, choose_keyboard_command(KeyboardChoice::Auto)},
                    CommandCase{102, choose_keyboard_command(KeyboardChoice::Qwerty)},
                    CommandCase{103, choose_keyboard_command(KeyboardChoice::Zuro)},
                    CommandCase{104, plain_command(UiCommandKind::TogglePause)},
                    CommandCase{105, plain_command(UiCommandKind::ToggleStartWithWindows)},
                    CommandCase{106, plain_command(UiCommandKind::Quit)}, CommandCase{107, CLOSE},
                    CommandCase{1, CLOSE}, CommandCase{2, CLOSE},
                    // The static controls and the link never act through WM_COMMAND.
                    CommandCase{0, {}}, CommandCase{100, {}}, CommandCase{108, {}},
                    CommandCase{109, {}}, CommandCase{110, {}}, CommandCase{3, {}}));

} // namespace
} // namespace pellix
