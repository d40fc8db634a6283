/*
 * Decides what the tray icon and its menu show and what the tray window's messages mean, without
 * calling Win32. State goes in; texts, icon ids, menu rows and action values come out for the
 * caller to carry out. The menu makes a round trip: tray_menu_items gives its rows a TrayCommand,
 * and tray_menu_command turns the chosen number back into a UiCommand, so a new command needs a
 * place in both.
 */
#include "app/tray_menu.hpp"

#include "input/unheard_keys.hpp"
#include "pellix/unicode.hpp"
#include "state/fix_count.hpp"
#include "window/resource_ids.hpp"

namespace pellix {

namespace {

// These repeat values of the Windows headers, which are not included here, and must match them.
// Each has the type of the parameter it is compared with: 32 bits for a message, unsigned 64 for
// wparam, signed 64 for lparam.
constexpr std::uint32_t WM_DESTROY_CODE = 0x0002;
constexpr std::uint32_t WM_SYSCOLORCHANGE_CODE = 0x0015;
constexpr std::uint32_t WM_SETTINGCHANGE_CODE = 0x001A;
constexpr std::uint64_t SPI_SETHIGHCONTRAST_CODE = 0x0043;
constexpr std::uint32_t WM_INPUT_CODE = 0x00FF;
constexpr std::uint32_t WM_DEVICECHANGE_CODE = 0x0219;
constexpr std::uint64_t DBT_DEVNODES_CHANGED_CODE = 7;
constexpr std::int64_t WM_LBUTTONUP_CODE = 0x0202;
constexpr std::int64_t WM_RBUTTONUP_CODE = 0x0205;
constexpr std::uint32_t WM_TIMER_CODE = 0x0113;
constexpr std::uint32_t WM_HOTKEY_CODE = 0x0312;
// An image name can be long; the menu shows its start.
constexpr std::size_t LONGEST_MENU_APP_NAME = 60;

// Length is counted in code points, not bytes. A name of 60 comes back unchanged; one of 61 keeps
// its first 60 and gains an ellipsis.
std::string menu_app_name(std::string_view name) {
    if (unicode::count_code_points(name) <= LONGEST_MENU_APP_NAME) {
        return std::string(name);
    }
    std::string cut;
    std::size_t kept = 0;
    while (!name.empty() && kept < LONGEST_MENU_APP_NAME) {
        // Cutting by whole decoded sequences keeps a character of several bytes in one piece: an
        // accented letter of two bytes counts once and is copied whole.
        const unicode::Decoded decoded = unicode::decode_utf8(name);
        cut.append(name.substr(0, decoded.length));
        name.remove_prefix(decoded.length);
        ++kept;
    }
    return cut + "\xE2\x80\xA6"; // an ellipsis
}

TrayMenuItem separator_item() {
    TrayMenuItem item;
    item.separator = true;
    return item;
}

TrayMenuItem command_item(std::string text, TrayCommand command, bool checked) {
    TrayMenuItem item;
    item.text = std::move(text);
    item.command = command;
    item.checked = checked;
    return item;
}

// Carries no command of its own: it is a line to read, or a choice that cannot be made now.
TrayMenuItem grayed_item(std::string text) {
    TrayMenuItem item;
    item.text = std::move(text);
    item.grayed = true;
    return item;
}

} // namespace

// The order of the tests is the order of precedence: a paused Pellix says so even while a
// full-screen app runs, and the keyboard is named when neither holds.
std::string tray_tooltip_text(const TrayState& state) {
    if (state.paused) {
        return "Pellix: paused";
    }
    if (state.full_screen) {
        return "Pellix: waiting while a full-screen app runs";
    }
    return "Pellix: fixing typos for the " + keyboard_name(state.current_layout, state.board);
}

TrayContrast tray_contrast(bool high_contrast, Rgb window_text) {
    if (!high_contrast) {
        return TrayContrast::Off;
    }
    // The window text colour tells the theme. White text stands out more against black than
    // against white, so it gives LightText; black text gives DarkText, and so would a tie.
    return contrast_ratio(window_text, Rgb{0, 0, 0}) >
                   contrast_ratio(window_text, Rgb{255, 255, 255})
               ? TrayContrast::LightText
               : TrayContrast::DarkText;
}

// Contrast matters just for the paused icon; while Pellix is running the same icon serves all
// themes.
int tray_icon_resource(const TrayState& state, TrayContrast contrast) {
    if (!state.paused) {
        return IDI_PELLIX_ICON;
    }
    switch (contrast) {
    case TrayContrast::LightText:
        return IDI_PELLIX_PAUSED_LIGHT_ICON;
    case TrayContrast::DarkText:
        return IDI_PELLIX_PAUSED_DARK_ICON;
    case TrayContrast::Off:
        break;
    }
    return IDI_PELLIX_PAUSED_ICON;
}

// The limit counts UTF-16 units, so the text is converted before it is measured; what lies beyond
// the limit is dropped without an ellipsis.
std::u16string tray_tip_units(std::string_view text) {
    std::u16string units = unicode::utf8_to_utf16(text);
    if (units.size() > TRAY_TIP_UNITS) {
        units.resize(TRAY_TIP_UNITS);
    }
    return units;
}

bool may_name_window_in_front(std::string_view window_class, bool pellix_window) {
    static constexpr std::string_view SHELL_CLASSES[] = {
        "Shell_TrayWnd",            // the taskbar and its notification area
        "Shell_SecondaryTrayWnd",   // the taskbar on another monitor
        "NotifyIconOverflowWindow", // the hidden icons' pop-up
        "TopLevelWindowForOverflowXamlIsland",
        "__winex11_standalone_tray", // Wine's notification area without a desktop
        "#32768",                    // a menu
        "#32769",                    // the desktop window, in front when nothing is
    };
    // An empty class means that the name could not be read. Such a window might belong to the
    // shell, so it is refused too.
    if (pellix_window || window_class.empty()) {
        return false;
    }
    // The whole class name has to match, case included.
    for (const std::string_view shell : SHELL_CLASSES) {
        if (window_class == shell) {
            return false;
        }
    }
    return true;
}

std::vector<TrayMenuItem> tray_menu_items(const TrayState& state, std::uint64_t count,
                                          bool start_with_windows, const MenuApp& app) {
    const FixCountText count_text = fix_count_text(count);
    const KeyboardChoice choice = state.keyboard_choice;
    std::vector<TrayMenuItem> items;
    // Eighteen fixed rows and one for each spelling: 22 with four spellings. A wrong number here
    // would cost a reallocation, not a row.
    items.reserve(22);
    items.push_back(grayed_item(
        state.paused ? std::string("Pellix is paused")
                     : "Fixing typos for the " + keyboard_name(state.current_layout, state.board)));
    items.push_back(grayed_item(count_text.count + " " + count_text.phrase));
    items.push_back(separator_item());
    items.push_back(command_item("Detect the keyboard I type on", TrayCommand::DetectKeyboard,
                                 choice == KeyboardChoice::Auto));
    items.push_back(command_item(std::string(STANDARD_KEYBOARD_CHOICE),
                                 TrayCommand::StandardKeyboard, choice == KeyboardChoice::Qwerty));
    items.push_back(command_item(std::string(ZURO_KEYBOARD_CHOICE), TrayCommand::ZuroKeyboard,
                                 choice == KeyboardChoice::Zuro));
    items.push_back(separator_item());
    // The index serves both as the EnglishSpelling value and as the distance from
    // AmericanSpelling, so both enums must list the spellings in the same order and without gaps.
    // At i = 2 the row's id is AmericanSpelling + 2, which has to be the command that chooses
    // spelling 2; otherwise the menu would tick one spelling and set another.
    for (std::size_t i = 0; i < ENGLISH_SPELLING_COUNT; ++i) {
        const auto spelling = static_cast<EnglishSpelling>(i);
        items.push_back(command_item(
            std::string(spelling_choice_label(spelling)),
            static_cast<TrayCommand>(static_cast<std::uint32_t>(TrayCommand::AmericanSpelling) + i),
            state.spelling == spelling));
    }
    items.push_back(separator_item());
    // A tab puts the shortcut in the menu's column for shortcuts.
    items.push_back(command_item(state.pause_shortcut ? "Pause\t" + std::string(PAUSE_SHORTCUT_TEXT)
                                                      : std::string("Pause"),
                                 TrayCommand::Pause, state.paused));
    // The check mark comes from the caller, as this setting is not read from the TrayState.
    items.push_back(
        command_item("Start with Windows", TrayCommand::StartWithWindows, start_with_windows));
    items.push_back(separator_item());
    items.push_back(
        command_item("Your words and apps\xE2\x80\xA6", TrayCommand::WordsWindow, false));
    // Without an application the row stays in place, grayed, so the rows below it do not move.
    // With one, the check mark shows that it is already on the list, and choosing the row again
    // takes it off.
    if (app.name.empty()) {
        items.push_back(grayed_item("Don't fix typos in this app"));
    } else {
        items.push_back(command_item("Don't fix typos in " + menu_app_name(app.name),
                                     TrayCommand::LeaveAppAlone, app.listed));
    }
    items.push_back(separator_item());
    items.push_back(command_item("Pellix website", TrayCommand::ProductPage, false));
    items.push_back(command_item("Zuro keyboards", TrayCommand::KeyboardMakerPage, false));
    items.push_back(separator_item());
    items.push_back(command_item("Quit Pellix", TrayCommand::Quit, false));
    return items;
}

UiCommand tray_menu_command(std::uint32_t id) {
    struct Row {
        TrayCommand id;
        UiCommand command;
    };
    // Rows are found by id, so their order here is free and need not follow the menu's.
    static constexpr Row ROWS[] = {
        {TrayCommand::DetectKeyboard, choose_keyboard_command(KeyboardChoice::Auto)},
        {TrayCommand::StandardKeyboard, choose_keyboard_command(KeyboardChoice::Qwerty)},
        {TrayCommand::ZuroKeyboard, choose_keyboard_command(KeyboardChoice::Zuro)},
        {TrayCommand::Pause, plain_command(UiCommandKind::TogglePause)},
        {TrayCommand::StartWithWindows, plain_command(UiCommandKind::ToggleStartWithWindows)},
        {TrayCommand::Quit, plain_command(UiCommandKind::Quit)},
        {TrayCommand::ProductPage, open_page_command(WebPage::Product)},
        {TrayCommand::KeyboardMakerPage, open_page_command(WebPage::KeyboardMaker)},
        {TrayCommand::WordsWindow, plain_command(UiCommandKind::OpenWordsWindow)},
        {TrayCommand::LeaveAppAlone, plain_command(UiCommandKind::LeaveAppAlone)},
        {TrayCommand::AmericanSpelling, choose_spelling_command(EnglishSpelling::American)},
        {TrayCommand::BritishSpelling, choose_spelling_command(EnglishSpelling::British)},
        {TrayCommand::BritishOxfordSpelling,
         choose_spelling_command(EnglishSpelling::BritishOxford)},
        {TrayCommand::CanadianSpelling, choose_spelling_command(EnglishSpelling::Canadian)},
    };
    for (const Row& row : ROWS) {
        if (static_cast<std::uint32_t>(row.id) == id) {
            return row.command;
        }
    }
    // An id without a row gives a default UiCommand instead of an error.
    return {};
}

// Names the reaction to a message and leaves carrying it out to the caller. Default marks messages
// that have no special meaning here, while the Ignore results mark ones that were recognised but
// call for nothing.
TrayMessageAction tray_message_action(std::uint32_t message, std::uint64_t wparam,
                                      std::int64_t lparam, std::uint32_t taskbar_created) {
    switch (message) {
    case WM_DESTROY_CODE:
        return TrayMessageAction::PostQuit;
    case WM_INPUT_CODE:
        return TrayMessageAction::RawInput;
    case WM_SYSCOLORCHANGE_CODE:
        // A new colour scheme can change the window text colour that tray_contrast judges by, so
        // the icon has to be chosen again.
        return TrayMessageAction::ShowIconAgain;
    case WM_SETTINGCHANGE_CODE:
        // Windows broadcasts this message for many settings and names the changed one in wparam;
        // the others do not affect the icon.
        return wparam == SPI_SETHIGHCONTRAST_CODE ? TrayMessageAction::ShowIconAgain
                                                  : TrayMessageAction::Default;
    case WM_DEVICECHANGE_CODE:
        // This event says that some device came or went, not which one, so the keyboards are
        // detected afresh.
        return wparam == DBT_DEVNODES_CHANGED_CODE ? TrayMessageAction::DetectKeyboards
                                                   : TrayMessageAction::IgnoreDeviceChange;
    case TRAY_CALLBACK_MESSAGE:
        // The mouse message is compared with the whole of lparam, so the icon has to use the
        // callback form that puts nothing else there. Acting on the button's release means one
        // click gives one action; presses and mouse moves fall through to the ignore result.
        if (lparam == WM_LBUTTONUP_CODE) {
            return TrayMessageAction::ShowSettingsWindow;
        }
        if (lparam == WM_RBUTTONUP_CODE) {
            return TrayMessageAction::OpenMenu;
        }
        return TrayMessageAction::IgnoreTrayCallback;
    case SHOW_SETTINGS_MESSAGE:
        return TrayMessageAction::ShowSettingsWindow;
    case UI_COMMAND_MESSAGE:
        return TrayMessageAction::CarryOutCommand;
    case HEARD_KEY_MESSAGE:
        return TrayMessageAction::HeardKey;
    case WM_HOTKEY_CODE:
        return wparam == PAUSE_HOTKEY_ID ? TrayMessageAction::PauseShortcut
                                         : TrayMessageAction::Default;
    case WM_TIMER_CODE:
        // The window has more than one timer, told apart by the id in wparam.
        if (wparam == FOREGROUND_TIMER_ID) {
            return TrayMessageAction::LookAtForeground;
        }
        return wparam == FULL_SCREEN_TIMER_ID ? TrayMessageAction::LookForFullScreen
                                              : TrayMessageAction::Default;
    default:
        break;
    }
    // This number is handed in at run time, so it cannot be a case label. Zero stands for no such
    // message; without the first test, message 0 (WM_NULL) would then add the icon again.
    if (taskbar_created != 0 && message == taskbar_created) {
        return TrayMessageAction::AddIconAgain;
    }
    return TrayMessageAction::Default;
}

} // namespace pellix
