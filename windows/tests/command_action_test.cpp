// Tests of the one command vocabulary: what each command does from a given
// state, and its form as a posted message parameter.
#include "app/command_action.hpp"
#include "window/ui_command.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pellix {
namespace {

// Checks command_action, which turns a UiCommand and a TrayState into a UiAction, and the packing
// of a UiCommand into one integer and back. Each table row pairs a command with a state from
// state_with and an expected result from action; one parameterised test compares the results
// whole, so fields that should stay as they were are checked along with the one that changes. The
// app name is a third argument and has a test of its own. For the packing, valid commands must
// survive the round trip, and out-of-range integers must read as a default UiCommand.
constexpr auto CANADIAN = EnglishSpelling::Canadian;

// What is not a parameter is fixed here, and the defaults of action repeat the same spelling and
// languages. Change one side alone and the rows that expect these fields untouched fail.
TrayState state_with(bool paused, KeyboardChoice choice) {
    TrayState state;
    state.current_layout = LayoutId::Zuro;
    state.paused = paused;
    state.keyboard_choice = choice;
    state.spelling = CANADIAN;
    state.languages = language_bit(Language::French) | language_bit(Language::Dutch);
    return state;
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct ActionCase {
    std::string name;
    UiCommand command;
    TrayState state;
    UiAction action;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ActionCase; without it a failure would print the struct as raw bytes.
void PrintTo(const ActionCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandActionTable : public testing::TestWithParam<ActionCase> {};

// No app name is passed here, which is why the table expects LeaveAppAlone to give Nothing.
TEST_P(CommandActionTable, DecidesFromTheGivenState) {
    EXPECT_EQ(command_action(GetParam().command, GetParam().state), GetParam().action);
}

constexpr auto ZURO = KeyboardChoice::Zuro;
constexpr auto AUTO = KeyboardChoice::Auto;
constexpr auto QWERTY = KeyboardChoice::Qwerty;

// The same set that state_with puts in the state: toggling Polish gives three languages, toggling
// French leaves only Dutch.
constexpr LanguageSet FRENCH_AND_DUTCH =
    language_bit(Language::French) | language_bit(Language::Dutch);

// The defaults stand for "unchanged": a row that names only kind, paused and choice also asserts
// that the spelling is still Canadian and the languages still French and Dutch. Rows that open no
// page expect Product.
UiAction action(UiActionKind kind, bool paused, KeyboardChoice choice,
                WebPage page = WebPage::Product, EnglishSpelling spelling = CANADIAN,
                LanguageSet languages = FRENCH_AND_DUTCH) {
    // The values follow the field order, not the parameter order: page is the fourth parameter but
    // the sixth field. The app name stays empty, so a row fails if command_action fills it in.
    return {kind, paused, choice, spelling, languages, page, {}};
}

// From a paused Zuro state, so "unchanged" shows in every field.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandActionTable,
    testing::Values(
        ActionCase{"choose_auto_keeps_paused", choose_keyboard_command(AUTO),
                   state_with(true, ZURO), action(UiActionKind::ChangeSettings, true, AUTO)},
        ActionCase{"choose_qwerty_keeps_paused", choose_keyboard_command(QWERTY),
                   state_with(true, ZURO), action(UiActionKind::ChangeSettings, true, QWERTY)},
        ActionCase{"choosing_the_chosen_keyboard_still_changes_settings",
                   choose_keyboard_command(ZURO), state_with(true, ZURO),
                   action(UiActionKind::ChangeSettings, true, ZURO)},
        ActionCase{"choose_british_keeps_keyboard_and_paused",
                   choose_spelling_command(EnglishSpelling::British), state_with(true, ZURO),
                   action(UiActionKind::ChangeSettings, true, ZURO, WebPage::Product,
                          EnglishSpelling::British)},
        ActionCase{"a_language_not_chosen_is_added", toggle_language_command(Language::Polish),
                   state_with(true, ZURO),
                   action(UiActionKind::ChangeSettings, true, ZURO, WebPage::Product, CANADIAN,
                          FRENCH_AND_DUTCH | language_bit(Language::Polish))},
        ActionCase{"a_chosen_language_is_taken_out", toggle_language_command(Language::French),
                   state_with(false, AUTO),
                   action(UiActionKind::ChangeSettings, false, AUTO, WebPage::Product, CANADIAN,
                          language_bit(Language::Dutch))},
        ActionCase{"pause_resumes_when_paused", plain_command(UiCommandKind::TogglePause),
                   state_with(true, ZURO), action(UiActionKind::ChangeSettings, false, ZURO)},
        ActionCase{"pause_pauses_when_running", plain_command(UiCommandKind::TogglePause),
                   state_with(false, QWERTY), action(UiActionKind::ChangeSettings, true, QWERTY)},
        ActionCase{"start_with_windows", plain_command(UiCommandKind::ToggleStartWithWindows),
                   state_with(true, ZURO),
                   action(UiActionKind::ToggleStartWithWindows, true, ZURO)},
        ActionCase{"product_page", open_page_command(WebPage::Product), state_with(true, ZURO),
                   action(UiActionKind::OpenPage, true, ZURO, WebPage::Product)},
        ActionCase{"keyboard_maker_page", open_page_command(WebPage::KeyboardMaker),
                   state_with(true, ZURO),
                   action(UiActionKind::OpenPage, true, ZURO, WebPage::KeyboardMaker)},
        ActionCase{"quit", plain_command(UiCommandKind::Quit), state_with(true, ZURO),
                   action(UiActionKind::Quit, true, ZURO)},
        ActionCase{"close_window", plain_command(UiCommandKind::CloseWindow),
                   state_with(true, ZURO), action(UiActionKind::CloseWindow, true, ZURO)},
        ActionCase{"words_window", plain_command(UiCommandKind::OpenWordsWindow),
                   state_with(true, ZURO), action(UiActionKind::OpenWordsWindow, true, ZURO)},
        ActionCase{"about_window", plain_command(UiCommandKind::OpenAbout), state_with(true, ZURO),
                   action(UiActionKind::OpenAbout, true, ZURO)},
        ActionCase{"leaving_no_app_alone_does_nothing", plain_command(UiCommandKind::LeaveAppAlone),
                   state_with(true, ZURO), action(UiActionKind::Nothing, true, ZURO)},
        ActionCase{"none_does_nothing", UiCommand{}, state_with(true, ZURO),
                   action(UiActionKind::Nothing, true, ZURO)}),
    [](const testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

TEST(CommandAction, LeavingAnAppAloneNamesTheMenusApp) {
    const UiAction left =
        command_action(plain_command(UiCommandKind::LeaveAppAlone), TrayState{}, "editor.exe");
    EXPECT_EQ(left.kind, UiActionKind::ToggleUserApp);
    EXPECT_EQ(left.app, "editor.exe");
    // The same app name with another command: it must be dropped, not carried along.
    EXPECT_EQ(
        command_action(plain_command(UiCommandKind::TogglePause), TrayState{}, "editor.exe").app,
        "")
        << "only that command is about the app";
}

// Goes through the combinations of all five fields, including those a kind has no use for, such as
// a page on a Quit command. The packing must therefore keep each field whatever the kind is.
TEST(UiCommandParameter, EveryCommandComesBackAsPosted) {
    // The bounds for kind, choice and page are written by hand. An enumerator added after
    // ToggleLanguage, or a fourth choice or third page, is not covered until its bound moves, and
    // the foreign values of the next test then need to change too.
    for (int kind = 0; kind <= static_cast<int>(UiCommandKind::ToggleLanguage); ++kind) {
        for (int choice = 0; choice <= 2; ++choice) {
            for (int page = 0; page <= 1; ++page) {
                for (std::size_t spelling = 0; spelling < ENGLISH_SPELLING_COUNT; ++spelling) {
                    for (const LanguageInfo& language : other_languages()) {
                        const UiCommand command{
                            static_cast<UiCommandKind>(kind), static_cast<KeyboardChoice>(choice),
                            static_cast<WebPage>(page), static_cast<EnglishSpelling>(spelling),
                            language.language};
                        EXPECT_EQ(ui_command_from_parameter(ui_command_parameter(command)), command)
                            << kind << " " << choice << " " << page << " " << spelling << " "
                            << language.code;
                    }
                }
            }
        }
    }
}

// Each field takes one byte, kind lowest, then choice, page, spelling and language: 1 | 3u << 8 is
// 0x301, kind 1 with choice 3. One bad byte must spoil the whole value, not just reset its own
// field, so the result is compared with a default UiCommand.
TEST(UiCommandParameter, ForeignValuesReadAsNone) {
    const std::uint64_t foreign[] = {
        12,              // no such kind
        0xFF,            // nor this
        1 | 3u << 8,     // no fourth keyboard choice
        4 | 2u << 16,    // no third page
        10 | 4u << 24,   // no fifth spelling
        11 | 5ull << 32, // no sixth language
        1 | 1ull << 40,  // bits beyond the five bytes
        0xFFFFFFFFFFFFFFFF,
    };
    for (const std::uint64_t parameter : foreign) {
        // Hex keeps the bad byte visible at its place: 10 | 4u << 24 prints as 400000a.
        EXPECT_EQ(ui_command_from_parameter(parameter), UiCommand{}) << std::hex << parameter;
    }
}

} // namespace
} // namespace pellix
