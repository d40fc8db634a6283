// What a command of the tray menu or the settings window does, decided from
// the tray state without Win32: one decision for both surfaces.
#pragma once

#include "state/settings_file.hpp"
#include "state/tray_state.hpp"
#include "window/ui_command.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace pellix {

enum class UiActionKind : std::uint8_t {
    Nothing,
    ChangeSettings,         // apply_settings_change(paused, keyboard_choice, spelling, languages)
    ToggleStartWithWindows, // read the value again, flip it, refresh the settings window
    OpenPage,
    Quit,
    CloseWindow,
    OpenWordsWindow,
    ToggleUserApp, // `app` into the user's list of apps to leave alone, or out of it
    OpenAbout,
};

struct UiAction {
    UiActionKind kind = UiActionKind::Nothing;
    bool paused = false;
    KeyboardChoice keyboard_choice = KeyboardChoice::Auto;
    EnglishSpelling spelling = EnglishSpelling::American;
    LanguageSet languages = NO_LANGUAGES;
    WebPage page = WebPage::Product;
    std::string app; // ToggleUserApp: a lowercase image name
    friend bool operator==(const UiAction&, const UiAction&) = default;
};

// `state` is what the command was chosen from: the tray menu's copy taken when
// it opened, or the tray state as it stands for the settings window. "Paused
// unchanged", "keyboard unchanged", "spelling unchanged" and "languages
// unchanged" mean its values; a language toggled goes into its languages or
// out of them. `app` is the application the tray menu was opened over (empty
// when none, or Pellix): a LeaveAppAlone command without one does nothing.
UiAction command_action(const UiCommand& command, const TrayState& state,
                        std::string_view app = {});

} // namespace pellix
