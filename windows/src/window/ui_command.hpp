// The one vocabulary of what the user can ask for from the tray menu or the
// settings window, and its form as a posted message: the settings window posts
// its command to the tray window, which carries every command out.
#pragma once

#include "pellix/engine.hpp"
#include "pellix/languages.hpp"
#include "state/settings_file.hpp"

#include <cstdint>
#include <string_view>

namespace pellix {

enum class UiCommandKind : std::uint8_t {
    None = 0,
    ChooseKeyboard = 1,         // with `choice`
    TogglePause = 2,            // pause or resume
    ToggleStartWithWindows = 3, // on or off, as the registry stands when carried out
    OpenPage = 4,               // with `page`
    Quit = 5,
    CloseWindow = 6, // the settings window only; the program keeps running
    OpenWordsWindow = 7,
    LeaveAppAlone = 8,   // the tray menu's app: added to the user's apps, or taken out again
    OpenAbout = 9,       // the "About Pellix" window with the third-party notices
    ChooseSpelling = 10, // with `spelling`
    ToggleLanguage = 11, // with `language`: written in from now on, or no longer
};

// The one name of each keyboard wherever the tray or the settings window
// names it: "Zuro keyboard", or "Standard keyboard" with the board of the
// keyboard layout it follows, "Standard keyboard (QWERTZ)" (no board named
// while there is none).
std::string keyboard_name(LayoutId layout, std::string_view board);

// The labels of the two fixed choices, which begin with those names.
inline constexpr std::string_view STANDARD_KEYBOARD_CHOICE = "Standard keyboard (QWERTY)";
inline constexpr std::wstring_view STANDARD_KEYBOARD_CHOICE_WIDE = L"Standard keyboard (QWERTY)";
inline constexpr std::string_view ZURO_KEYBOARD_CHOICE = "Zuro keyboard";
inline constexpr std::wstring_view ZURO_KEYBOARD_CHOICE_WIDE = L"Zuro keyboard";

enum class WebPage : std::uint8_t { Product = 0, KeyboardMaker = 1 };

struct UiCommand {
    UiCommandKind kind = UiCommandKind::None;
    KeyboardChoice choice = KeyboardChoice::Auto;         // ChooseKeyboard only
    WebPage page = WebPage::Product;                      // OpenPage only
    EnglishSpelling spelling = EnglishSpelling::American; // ChooseSpelling only
    Language language = Language::French;                 // ToggleLanguage only
    friend bool operator==(const UiCommand&, const UiCommand&) = default;
};

constexpr UiCommand choose_keyboard_command(KeyboardChoice choice) {
    return {UiCommandKind::ChooseKeyboard, choice, WebPage::Product, EnglishSpelling::American};
}
constexpr UiCommand open_page_command(WebPage page) {
    return {UiCommandKind::OpenPage, KeyboardChoice::Auto, page, EnglishSpelling::American};
}
constexpr UiCommand plain_command(UiCommandKind kind) {
    return {kind, KeyboardChoice::Auto, WebPage::Product, EnglishSpelling::American};
}
constexpr UiCommand choose_spelling_command(EnglishSpelling spelling) {
    return {UiCommandKind::ChooseSpelling, KeyboardChoice::Auto, WebPage::Product, spelling};
}
constexpr UiCommand toggle_language_command(Language language) {
    return {UiCommandKind::ToggleLanguage, KeyboardChoice::Auto, WebPage::Product,
            EnglishSpelling::American, language};
}

// The label of each spelling wherever the tray or the settings window offers it.
std::string_view spelling_choice_label(EnglishSpelling spelling);
inline constexpr std::wstring_view AMERICAN_SPELLING_CHOICE_WIDE =
    L"American English (color, center, organize)";
inline constexpr std::wstring_view BRITISH_SPELLING_CHOICE_WIDE =
    L"British English (-ise: colour, organise)";
inline constexpr std::wstring_view OXFORD_SPELLING_CHOICE_WIDE =
    L"British English (-ize, Oxford: organize)";
inline constexpr std::wstring_view CANADIAN_SPELLING_CHOICE_WIDE =
    L"Canadian English (colour, centre, organize)";

// Posted to the tray window with the command in wParam (WM_APP + 3).
inline constexpr std::uint32_t UI_COMMAND_MESSAGE = 0x8003;

// The command as a message parameter, and back. A parameter that names no
// command (another sender, a value out of range) reads as None.
std::uint64_t ui_command_parameter(const UiCommand& command);
UiCommand ui_command_from_parameter(std::uint64_t parameter);

} // namespace pellix
