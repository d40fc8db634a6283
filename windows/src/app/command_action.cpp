/*
 * Translates a UI command into a description of what to do and carries out nothing itself. The
 * action starts with a copy of the current settings, so a settings command overwrites just the one
 * it changes and the caller can apply all four together. The other commands set a kind and, where
 * needed, a page or an application.
 */
#include "app/command_action.hpp"

namespace pellix {

UiAction command_action(const UiCommand& command, const TrayState& state, std::string_view app) {
    UiAction action;
    action.paused = state.paused;
    action.keyboard_choice = state.keyboard_choice;
    action.spelling = state.spelling;
    action.languages = state.languages;
    switch (command.kind) {
    case UiCommandKind::ChooseKeyboard:
        action.kind = UiActionKind::ChangeSettings;
        action.keyboard_choice = command.choice;
        break;
    case UiCommandKind::ChooseSpelling:
        action.kind = UiActionKind::ChangeSettings;
        action.spelling = command.spelling;
        break;
    case UiCommandKind::ToggleLanguage:
        action.kind = UiActionKind::ChangeSettings;
        // XOR flips the language's bit and leaves the others: 0b011 with bit 0b010 gives 0b001,
        // and the same command again brings back 0b011.
        action.languages =
            static_cast<LanguageSet>(state.languages ^ language_bit(command.language));
        break;
    case UiCommandKind::TogglePause:
        action.kind = UiActionKind::ChangeSettings;
        action.paused = !state.paused;
        break;
    case UiCommandKind::ToggleStartWithWindows:
        action.kind = UiActionKind::ToggleStartWithWindows;
        break;
    case UiCommandKind::OpenPage:
        action.kind = UiActionKind::OpenPage;
        action.page = command.page;
        break;
    case UiCommandKind::Quit:
        action.kind = UiActionKind::Quit;
        break;
    case UiCommandKind::CloseWindow:
        action.kind = UiActionKind::CloseWindow;
        break;
    case UiCommandKind::OpenWordsWindow:
        action.kind = UiActionKind::OpenWordsWindow;
        break;
    case UiCommandKind::OpenAbout:
        action.kind = UiActionKind::OpenAbout;
        break;
    case UiCommandKind::LeaveAppAlone:
        if (!app.empty()) {
            action.kind = UiActionKind::ToggleUserApp;
            // Copied, because the view's text may be gone by the time the action is carried out.
            action.app = std::string(app);
        }
        break;
    case UiCommandKind::None:
        break;
    }
    return action;
}

} // namespace pellix
