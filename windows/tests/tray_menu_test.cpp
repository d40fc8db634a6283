// Tests of what the tray shows (tooltip, menu lines) and does (commands, messages).
#include "app/tray_menu.hpp"
#include "window/resource_ids.hpp"
#include "window/settings_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace pellix {
namespace {

// Checks the tray's decisions through plain function calls, without a window, an icon or a real
// menu. A test fills a TrayState, hands it to the function that picks a text, an icon or the menu
// lines, and compares the answer; the tables at the end turn menu ids into commands and window
// messages into actions. This helper sets three fields and leaves the others at TrayState's
// defaults, which the expected texts rely on: the board name QWERTY, American spelling, no
// full-screen app and no pause shortcut.
TrayState state_with(LayoutId layout, bool paused, KeyboardChoice choice) {
    TrayState state;
    state.current_layout = layout;
    state.paused = paused;
    state.keyboard_choice = choice;
    return state;
}

// The board name belongs to the Standard keyboard's text alone, and a pause replaces the whole
// line whatever the layout is.
TEST(TrayTooltip, ShowsPausedOrTheCurrentLayoutAndItsBoard) {
    TrayState state = state_with(LayoutId::Standard, false, KeyboardChoice::Auto);
    EXPECT_EQ(tray_tooltip_text(state), "Pellix: fixing typos for the Standard keyboard (QWERTY)");
    state.board = "QWERTZ";
    EXPECT_EQ(tray_tooltip_text(state), "Pellix: fixing typos for the Standard keyboard (QWERTZ)");
    // The board is still "QWERTZ" here, so this also shows that the Zuro text leaves it out.
    state.current_layout = LayoutId::Zuro;
    EXPECT_EQ(tray_tooltip_text(state), "Pellix: fixing typos for the Zuro keyboard");
    EXPECT_EQ(tray_tooltip_text(state_with(LayoutId::Zuro, true, KeyboardChoice::Zuro)),
              "Pellix: paused");
}

// The tooltip, the menu's first line, the settings window's status and the
// two choices all call a keyboard by one name.
TEST(KeyboardName, OneNameWhereverAKeyboardIsNamed) {
    // Ties a layout, as the program detects it, to the choice and the label by which the user
    // picks the same keyboard.
    struct Case {
        LayoutId layout;
        KeyboardChoice choice;
        std::string_view label;
    };
    const Case cases[] = {
        {LayoutId::Standard, KeyboardChoice::Qwerty, STANDARD_KEYBOARD_CHOICE},
        {LayoutId::Zuro, KeyboardChoice::Zuro, ZURO_KEYBOARD_CHOICE},
    };
    for (const Case& c : cases) {
        // The board has to be the same "QWERTY" that a fresh TrayState holds, because the tooltip
        // and the menu take it from the state while this call and settings_status_text get it as
        // an argument.
        const std::string name = keyboard_name(c.layout, "QWERTY");
        const TrayState state = state_with(c.layout, false, KeyboardChoice::Auto);
        EXPECT_TRUE(tray_tooltip_text(state).ends_with("for the " + name)) << name;
        EXPECT_TRUE(tray_menu_items(state, 0, false)[0].text.ends_with("for the " + name));
        EXPECT_TRUE(settings_status_text(false, c.layout, "QWERTY").ends_with("for the " + name));
        EXPECT_TRUE(c.label.starts_with(name)) << c.label;
        // Places in the menu, counted from 0: the status, the count, a separator and the detect
        // line come first, so the Standard keyboard is item 4 and Zuro item 5.
        const std::size_t line = c.choice == KeyboardChoice::Qwerty ? 4 : 5;
        EXPECT_EQ(tray_menu_items(state, 0, false)[line].text, c.label);
    }
}

// The contrast matters only during a pause: a running Pellix shows the same icon in each of the
// three settings.
TEST(TrayIcon, GreyWithAPauseSignWhilePausedInTheThemesTextColourInHighContrast) {
    TrayState state = state_with(LayoutId::Zuro, false, KeyboardChoice::Auto);
    for (const TrayContrast contrast :
         {TrayContrast::Off, TrayContrast::LightText, TrayContrast::DarkText}) {
        EXPECT_EQ(tray_icon_resource(state, contrast), IDI_PELLIX_ICON);
    }
    state.full_screen = true;
    EXPECT_EQ(tray_icon_resource(state, TrayContrast::Off), IDI_PELLIX_ICON)
        << "waiting is not a pause";
    // full_screen is still true from the step above, so these lines also show that a pause wins
    // over waiting when both hold.
    state.paused = true;
    EXPECT_EQ(tray_icon_resource(state, TrayContrast::Off), IDI_PELLIX_PAUSED_ICON);
    EXPECT_EQ(tray_icon_resource(state, TrayContrast::LightText), IDI_PELLIX_PAUSED_LIGHT_ICON);
    EXPECT_EQ(tray_icon_resource(state, TrayContrast::DarkText), IDI_PELLIX_PAUSED_DARK_ICON);
}

// The high contrast flag is looked at before the colour: white text gives Off without it and
// LightText with it.
TEST(TrayIcon, HighContrastThemesTellLightTextFromDark) {
    struct Case {
        const char* theme;
        bool high_contrast;
        Rgb text;
        TrayContrast expected;
    };
    // The two greys fence in the limit between dark and light: 0x3D (61) still counts as dark and
    // 0x80 (128) already as light. Yellow has no blue at all and must still count as light, so one
    // low channel does not make a colour dark.
    const Case cases[] = {
        {"not high contrast", false, {0xFF, 0xFF, 0xFF}, TrayContrast::Off},
        {"black", true, {0xFF, 0xFF, 0xFF}, TrayContrast::LightText},
        {"white", true, {0, 0, 0}, TrayContrast::DarkText},
        {"yellow text", true, {0xFF, 0xFF, 0}, TrayContrast::LightText},
        {"dark grey text", true, {0x3D, 0x3D, 0x3D}, TrayContrast::DarkText},
        {"mid grey text", true, {0x80, 0x80, 0x80}, TrayContrast::LightText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tray_contrast(c.high_contrast, c.text), c.expected) << c.theme;
    }
}

TEST(TrayTooltip, SaysWhenItWaitsForAFullScreenApp) {
    TrayState state = state_with(LayoutId::Zuro, false, KeyboardChoice::Auto);
    state.full_screen = true;
    EXPECT_EQ(tray_tooltip_text(state), "Pellix: waiting while a full-screen app runs");
    // Both flags are set now, and the text must name the pause: Pellix would stay idle even after
    // the full-screen app had closed.
    state.paused = true;
    EXPECT_EQ(tray_tooltip_text(state), "Pellix: paused") << "a pause says more";
}

// The shell's tooltip field, szTip in NOTIFYICONDATA, holds 128 UTF-16 units with the closing
// null, which leaves 127 for text. A shorter text must come through whole and without padding.
TEST(TrayTooltip, CutAt127Units) {
    const std::u16string short_tip = tray_tip_units("Pellix: paused");
    EXPECT_EQ(short_tip, u"Pellix: paused");

    const std::u16string cut = tray_tip_units(std::string(200, 'a'));
    EXPECT_EQ(cut, std::u16string(127, u'a'));

    // A character outside the basic plane takes two units; the cut counts units.
    std::string wide_text;
    // Each turn adds 4 UTF-8 bytes that become 2 UTF-16 units, so the text is 400 bytes long but
    // 200 units.
    for (int i = 0; i < 100; ++i) {
        wide_text += "\xF0\x9F\x98\x80"; // U+1F600
    }
    // The size tells the ways of counting apart. A limit of 127 characters would keep all 200
    // units, and 127 bytes would hold only 31 whole characters, or 62 units.
    EXPECT_EQ(tray_tip_units(wide_text).size(), 127U);
}

// One menu item reduced to what the tests compare, so that a whole menu can be written as a table.
struct MenuLine {
    std::string text;
    TrayCommand command;
    bool grayed;
    bool checked;
};

// Keeps the order and gives one line for each item, so an index means the same in both lists. A
// separator always becomes the same "-" line, whatever its other fields hold, so those are not
// compared.
std::vector<MenuLine> lines_of(const std::vector<TrayMenuItem>& items) {
    std::vector<MenuLine> lines;
    for (const TrayMenuItem& item : items) {
        lines.push_back(item.separator
                            ? MenuLine{"-", TrayCommand::None, false, false}
                            : MenuLine{item.text, item.command, item.grayed, item.checked});
    }
    return lines;
}

// Fixes the place of each item, which other tests here rely on when they use bare indexes such as
// items[12] for Pause. Adding or moving a line means changing those indexes too. The last
// argument, true, is what checks "Start with Windows"; with no app passed, item 16 says "this app"
// and is grayed.
TEST(TrayMenu, TwentyTwoItemsInOrder) {
    const auto items =
        tray_menu_items(state_with(LayoutId::Zuro, false, KeyboardChoice::Auto), 0, true);
    const std::vector<MenuLine> expected = {
        {"Fixing typos for the Zuro keyboard", TrayCommand::None, true, false},
        {"0 words fixed so far", TrayCommand::None, true, false},
        {"-", TrayCommand::None, false, false},
        {"Detect the keyboard I type on", TrayCommand::DetectKeyboard, false, true},
        {"Standard keyboard (QWERTY)", TrayCommand::StandardKeyboard, false, false},
        {"Zuro keyboard", TrayCommand::ZuroKeyboard, false, false},
        {"-", TrayCommand::None, false, false},
        {"American English (color, center, organize)", TrayCommand::AmericanSpelling, false, true},
        {"British English (-ise: colour, organise)", TrayCommand::BritishSpelling, false, false},
        {"British English (-ize, Oxford: organize)", TrayCommand::BritishOxfordSpelling, false,
         false},
        {"Canadian English (colour, centre, organize)", TrayCommand::CanadianSpelling, false,
         false},
        {"-", TrayCommand::None, false, false},
        {"Pause", TrayCommand::Pause, false, false},
        {"Start with Windows", TrayCommand::StartWithWindows, false, true},
        {"-", TrayCommand::None, false, false},
        {"Your words and apps\xE2\x80\xA6", TrayCommand::WordsWindow, false, false},
        {"Don't fix typos in this app", TrayCommand::None, true, false},
        {"-", TrayCommand::None, false, false},
        {"Pellix website", TrayCommand::ProductPage, false, false},
        {"Zuro keyboards", TrayCommand::KeyboardMakerPage, false, false},
        {"-", TrayCommand::None, false, false},
        {"Quit Pellix", TrayCommand::Quit, false, false},
    };
    const std::vector<MenuLine> got = lines_of(items);
    // Has to be an ASSERT: with a different number of lines the loop below could read past the end
    // of expected.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The messages count from 1 and the indexes from 0, so a failure at "item 13" is about
        // items[12].
        EXPECT_EQ(got[i].text, expected[i].text) << "item " << i + 1;
        EXPECT_EQ(got[i].command, expected[i].command) << "item " << i + 1;
        EXPECT_EQ(got[i].grayed, expected[i].grayed) << "item " << i + 1;
        EXPECT_EQ(got[i].checked, expected[i].checked) << "item " << i + 1;
    }
}

// The count line has three forms to get right: the plural for 0, the singular for exactly 1, and a
// comma between the thousands, as in 1,234.
TEST(TrayMenu, StatusLinesFollowPausedLayoutAndCount) {
    struct Case {
        TrayState state;
        std::uint64_t count;
        const char* status;
        const char* count_line;
    };
    const Case cases[] = {
        {state_with(LayoutId::Standard, false, KeyboardChoice::Qwerty), 0,
         "Fixing typos for the Standard keyboard (QWERTY)", "0 words fixed so far"},
        {state_with(LayoutId::Standard, false, KeyboardChoice::Auto), 1,
         "Fixing typos for the Standard keyboard (QWERTY)", "1 word fixed so far"},
        {state_with(LayoutId::Zuro, true, KeyboardChoice::Auto), 1234, "Pellix is paused",
         "1,234 words fixed so far"},
    };
    for (const Case& c : cases) {
        const auto items = tray_menu_items(c.state, c.count, false);
        EXPECT_EQ(items[0].text, c.status);
        EXPECT_EQ(items[1].text, c.count_line);
        // A pause shows in two places, the status line and this check mark, and both must come
        // from the same flag.
        EXPECT_EQ(items[12].checked, c.state.paused) << "Pause";
        EXPECT_FALSE(items[13].checked) << "Start with Windows";
    }
}

// The state is paused from the start, so the check mark must stay when the shortcut text is added.
TEST(TrayMenu, PauseShowsItsShortcutOnlyWhenPellixHoldsIt) {
    TrayState state = state_with(LayoutId::Standard, true, KeyboardChoice::Auto);
    EXPECT_EQ(tray_menu_items(state, 0, false)[12].text, "Pause");
    state.pause_shortcut = true;
    const auto items = tray_menu_items(state, 0, false);
    // Windows menus set the text after a tab in a column of its own at the right, so the shortcut
    // is part of the item's text.
    EXPECT_EQ(items[12].text, "Pause\tCtrl+Alt+Shift+P");
    EXPECT_TRUE(items[12].checked);
}

// MenuApp holds the program's name and whether it is already on the list of apps left alone. The
// wording stays the same in both cases and only the check mark changes. Passing an app also turns
// the grayed line without a command into a live one.
TEST(TrayMenu, TheAppInFrontCanBeLeftAloneOrFixedAgain) {
    const TrayState state = state_with(LayoutId::Standard, false, KeyboardChoice::Auto);
    auto items = tray_menu_items(state, 0, false, MenuApp{"editor.exe", false});
    EXPECT_EQ(items[16].text, "Don't fix typos in editor.exe");
    EXPECT_EQ(items[16].command, TrayCommand::LeaveAppAlone);
    EXPECT_FALSE(items[16].grayed);
    EXPECT_FALSE(items[16].checked);
    items = tray_menu_items(state, 0, false, MenuApp{"editor.exe", true});
    EXPECT_TRUE(items[16].checked) << "listed: choosing it takes the app out again";

    // The name is 10,000 characters long with its ".exe". The menu keeps the first 60 and adds an
    // ellipsis, so the ending is lost, and a very long name cannot stretch the menu.
    const std::string long_name = std::string(9'996, 'x') + ".exe";
    items = tray_menu_items(state, 0, false, MenuApp{long_name, false});
    EXPECT_EQ(items[16].text, "Don't fix typos in " + std::string(60, 'x') + "\xE2\x80\xA6");
}

// A click on the tray icon brings the shell's window to the front before the
// menu opens: the menu must go on naming the app that was in front before.
TEST(TrayMenu, TheShellAndPellixAreNeverTheAppInFront) {
    // The window's class and its owner are judged separately, and either one can rule the window
    // out.
    struct Case {
        std::string_view window_class;
        bool pellix_window;
        bool named;
    };
    // "Notepad" stands here twice, so only the flag can explain the different answers: a window of
    // Pellix is refused whatever its class. An empty class name is refused as well.
    const Case cases[] = {
        {"Notepad", false, true},
        {"Chrome_WidgetWin_1", false, true},
        {"CabinetWClass", false, true}, // a folder window of the shell is an app
        {"Shell_TrayWnd", false, false},
        {"Shell_SecondaryTrayWnd", false, false},
        {"NotifyIconOverflowWindow", false, false},
        {"TopLevelWindowForOverflowXamlIsland", false, false},
        {"__winex11_standalone_tray", false, false},
        {"#32768", false, false},
        {"#32769", false, false},
        {"PellixSettings", true, false},
        {"Notepad", true, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(may_name_window_in_front(c.window_class, c.pellix_window), c.named)
            << c.window_class << (c.pellix_window ? " (Pellix's)" : "");
    }
}

// The layout stays Standard throughout, so the check mark must follow the user's choice and not
// the keyboard in use: with Auto, the detect line is checked and the Standard line is not.
TEST(TrayMenu, ExactlyTheChosenKeyboardIsChecked) {
    const KeyboardChoice choices[] = {KeyboardChoice::Auto, KeyboardChoice::Qwerty,
                                      KeyboardChoice::Zuro};
    for (const KeyboardChoice choice : choices) {
        const auto items = tray_menu_items(state_with(LayoutId::Standard, false, choice), 5, false);
        // Uses the choice's number as its offset from item 3, so Auto, Qwerty and Zuro have to be
        // numbered 0, 1 and 2 in the menu's order. Zuro, for example, gives 3 + 2, which is item
        // 5.
        const int chosen = static_cast<int>(choice);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(items[3 + i].checked, i == chosen)
                << "choice " << chosen << ", item " << items[3 + i].text;
        }
    }
}

// Runs over every spelling by number, so the enum must count up from 0 without gaps, in the order
// of the menu lines from item 7 on. A fifth spelling would be covered here by itself, but it would
// move Pause from item 12 to 13 and shift the later indexes in the other tests.
TEST(TrayMenu, ExactlyTheChosenSpellingIsChecked) {
    for (std::size_t chosen = 0; chosen < ENGLISH_SPELLING_COUNT; ++chosen) {
        TrayState state = state_with(LayoutId::Standard, false, KeyboardChoice::Auto);
        state.spelling = static_cast<EnglishSpelling>(chosen);
        const auto items = tray_menu_items(state, 0, false);
        for (std::size_t i = 0; i < ENGLISH_SPELLING_COUNT; ++i) {
            EXPECT_EQ(items[7 + i].checked, i == chosen)
                << "spelling " << chosen << ", item " << items[7 + i].text;
        }
    }
}

TEST(TrayMenuCommand, EachIdMapsToItsCommand) {
    struct Case {
        std::uint32_t id;
        UiCommand command;
    };
    // Ids 1 to 14 are the valid ones. The values on both sides, 0 and 15, and the largest 32-bit
    // number must give an empty command, so that an unknown id does nothing.
    const Case cases[] = {
        {1, choose_keyboard_command(KeyboardChoice::Auto)},
        {2, choose_keyboard_command(KeyboardChoice::Qwerty)},
        {3, choose_keyboard_command(KeyboardChoice::Zuro)},
        {4, plain_command(UiCommandKind::TogglePause)},
        {5, plain_command(UiCommandKind::ToggleStartWithWindows)},
        {6, plain_command(UiCommandKind::Quit)},
        {7, open_page_command(WebPage::Product)},
        {8, open_page_command(WebPage::KeyboardMaker)},
        {9, plain_command(UiCommandKind::OpenWordsWindow)},
        {10, plain_command(UiCommandKind::LeaveAppAlone)},
        {11, choose_spelling_command(EnglishSpelling::American)},
        {12, choose_spelling_command(EnglishSpelling::British)},
        {13, choose_spelling_command(EnglishSpelling::BritishOxford)},
        {14, choose_spelling_command(EnglishSpelling::Canadian)},
        {0, {}}, // a dismissed menu
        {15, {}},
        {0xFFFFFFFF, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tray_menu_command(c.id), c.command) << "id " << c.id;
    }
    // Every item of the menu carries an id of the table.
    for (const TrayMenuItem& item :
         tray_menu_items(state_with(LayoutId::Standard, false, KeyboardChoice::Auto), 0, false)) {
        // Compares two truths, so it checks both directions: an item that can be chosen must lead
        // to a command, and a separator or grayed line must lead to none. The cast works because
        // an item's TrayCommand number is its menu id. No app is passed, so the "this app" line
        // counts as grayed here and LeaveAppAlone is covered only by the table above.
        EXPECT_EQ(tray_menu_command(static_cast<std::uint32_t>(item.command)).kind ==
                      UiCommandKind::None,
                  item.separator || item.grayed)
            << item.text;
    }
}

TEST(TrayWindowMessages, TableOfActions) {
    // The shell's broadcast about a new taskbar has no fixed number. RegisterWindowMessage hands
    // one out at run time, from 0xC000 to 0xFFFF, which is why tray_message_action takes it as an
    // argument.
    constexpr std::uint32_t TASKBAR_CREATED = 0xC0F3;
    struct Case {
        std::uint32_t message;
        std::uint64_t wparam;
        std::int64_t lparam;
        TrayMessageAction action;
    };
    // The message number alone often does not settle the action. For 0x0219, the hotkey and the
    // timers wparam decides: timer 1 looks for a full-screen app, timer 2 looks at the foreground,
    // and timer 3 is left to the default. For the icon's callback, 0x8001, lparam decides: 0x0202
    // opens the settings window and 0x0205 the menu, while a double click must not count as one
    // more request.
    const Case cases[] = {
        {0x0002, 0, 0, TrayMessageAction::PostQuit},
        {0x00FF, 0, 0x1234, TrayMessageAction::RawInput},
        {0x0015, 0, 0, TrayMessageAction::ShowIconAgain},    // WM_SYSCOLORCHANGE
        {0x001A, 0x43, 0, TrayMessageAction::ShowIconAgain}, // SPI_SETHIGHCONTRAST
        {0x001A, 0x2F, 0, TrayMessageAction::Default},       // SPI_SETWORKAREA
        {0x0219, 7, 0, TrayMessageAction::DetectKeyboards},
        {0x0219, 0x8000, 0, TrayMessageAction::IgnoreDeviceChange},
        {0x8001, 0, 0x0202, TrayMessageAction::ShowSettingsWindow},
        {0x8001, 0, 0x0205, TrayMessageAction::OpenMenu},
        {0x8001, 0, 0x0203, TrayMessageAction::IgnoreTrayCallback}, // double click
        {0x8001, 0, 0x0200, TrayMessageAction::IgnoreTrayCallback}, // mouse move
        {0x8001, 0, 0x0208, TrayMessageAction::IgnoreTrayCallback}, // middle button
        {0x8002, 0, 0, TrayMessageAction::ShowSettingsWindow},
        {0x8003, 0x0105, 0, TrayMessageAction::CarryOutCommand},
        {0x8004, 0x41, 0, TrayMessageAction::HeardKey},
        {0x0312, 1, 0x00500007, TrayMessageAction::PauseShortcut}, // WM_HOTKEY, id 1
        {0x0312, 2, 0, TrayMessageAction::Default},
        {0x0113, 1, 0, TrayMessageAction::LookForFullScreen}, // WM_TIMER, timer 1
        {0x0113, 2, 0, TrayMessageAction::LookAtForeground},  // timer 2
        {0x0113, 3, 0, TrayMessageAction::Default},
        {TASKBAR_CREATED, 0, 0, TrayMessageAction::AddIconAgain},
        {0x0010, 0, 0, TrayMessageAction::Default}, // WM_CLOSE destroys the window
        {0x0001, 0, 0, TrayMessageAction::Default},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tray_message_action(c.message, c.wparam, c.lparam, TASKBAR_CREATED), c.action)
            << std::hex << "message 0x" << c.message << " lparam 0x" << c.lparam;
    }
    // An unregistered broadcast number (0) never matches a message.
    EXPECT_EQ(tray_message_action(0, 0, 0, 0), TrayMessageAction::Default);
}

} // namespace
} // namespace pellix
