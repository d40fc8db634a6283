// The "Your words and apps" window's decisions: its control table, the filter,
// Add, Remove, Import and "Never fix this again" with the requests they send.
#include "window/words_layout.hpp"
#include "window/words_model.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pellix {
namespace {

using Words = std::vector<std::string>;

// The model keeps its filter result as positions in `words`, so this turns them back into text, in
// the order shown. The lookup is unchecked: `shown` has to be rebuilt whenever `words` changes, or
// a position could point past the end or at another word.
Words shown_words(const WordsModel& model) {
    Words words;
    for (const std::size_t index : model.shown) {
        words.push_back(model.words[index]);
    }
    return words;
}

TEST(WordsLayout, ControlsFitTheClientAreaWithoutOverlapAndHaveDistinctIds) {
    std::set<int> ids;
    const auto controls = words_controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const UnitRect a = controls[i].rect;
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.width, WORDS_CLIENT_WIDTH) << i;
        EXPECT_LE(a.y + a.height, WORDS_CLIENT_HEIGHT) << i;
        // Id 0 may occur more than once; a control with another id must be the sole holder of it,
        // since `insert` reports false for a repeat.
        if (controls[i].id != 0) {
            EXPECT_TRUE(ids.insert(controls[i].id).second) << controls[i].id;
        }
        // Starting at i + 1 compares each pair once and keeps a control from being tested against
        // itself.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const UnitRect b = controls[j].rect;
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching edges pass: x 10 with width 20 ends at 30, and a neighbour may start
            // at 30.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "controls " << i << " and " << j << " overlap";
        }
    }
    int widths = 0;
    for (const ColumnSpec& column : recent_fix_columns()) {
        widths += column.width;
    }
    // The limit, 536, is written out here and not read from the control table, so it does not
    // follow a change made there.
    EXPECT_LE(widths, 540 - 4) << "the columns fit the list without a scroll bar";
}

// Each section says what its action did beside it; with no words message the
// recent fixes follow the Add row with no empty band between.
TEST(WordsLayout, MessagesStandBesideTheirSectionAndLeaveNoBandWhenNone) {
    const std::pair<WordsAction, int> cases[] = {
        {WordsAction::AddWord, ID_WORDS_MESSAGE},  {WordsAction::RemoveWords, ID_WORDS_MESSAGE},
        {WordsAction::Import, ID_WORDS_MESSAGE},   {WordsAction::Export, ID_WORDS_MESSAGE},
        {WordsAction::RemoveApp, ID_APPS_MESSAGE}, {WordsAction::NeverFixAgain, ID_RECENT_MESSAGE},
    };
    for (const auto& [action, control] : cases) {
        EXPECT_EQ(message_control(action), control) << static_cast<int>(action);
    }
    // An id missing from the table yields a default rectangle instead of failing here, so the
    // comparisons below mean something only while these ids stay in the table.
    const auto rect = [](int id) {
        for (const ControlSpec& c : words_controls()) {
            if (c.id == id) {
                return c.rect;
            }
        }
        return UnitRect{};
    };
    const UnitRect add = rect(ID_WORDS_ADD), message = rect(ID_WORDS_MESSAGE);
    const UnitRect list = rect(ID_RECENT_LIST);
    const RecentSection without = recent_section(false), with = recent_section(true);
    EXPECT_LE(without.header.y - (add.y + add.height), 14) << "a gap, not a band for a message";
    EXPECT_GE(with.header.y, message.y + message.height);
    EXPECT_GT(message.y, add.y + add.height - 1);
    // With the foot fixed and the header-to-list distance constant, the list takes up the
    // difference: a header 20 units higher means a list that starts 20 units higher and is 20
    // units taller.
    for (const RecentSection& section : {without, with}) {
        EXPECT_EQ(section.list.y + section.list.height, list.y + list.height) << "the list's foot";
        EXPECT_EQ(section.list.y - section.header.y, list.y - rect(ID_RECENT_HEADER).y);
    }
}

// A quoted menu item wraps as one piece: its spaces are no-break spaces.
TEST(WordsLayout, QuotedMenuItemsAreNeverSplitAcrossLines) {
    // Counts the quotes found, because the loop below would pass without checking anything if no
    // control text held one.
    int quoted = 0;
    for (const ControlSpec& control : words_controls()) {
        const std::wstring_view text = control.text;
        for (std::size_t open = text.find(L'\x201C'); open != std::wstring_view::npos;
             open = text.find(L'\x201C', open + 1)) {
            const std::size_t close = text.find(L'\x201D', open);
            ASSERT_NE(close, std::wstring_view::npos);
            // Takes what lies between the marks: with the opening mark at 4 and the closing one at
            // 10, five characters from 5.
            const std::wstring_view item = text.substr(open + 1, close - open - 1);
            // The literal is split after each escape because a hex escape swallows every hex digit
            // that follows: joined up, \x00A0 and the f of "fix" would be read as one character,
            // \x00A0F.
            EXPECT_EQ(item, L"Don't\x00A0"
                            L"fix\x00A0"
                            L"typos\x00A0"
                            L"in")
                << "the menu item's name with no-break spaces, in control " << control.id;
            ++quoted;
        }
    }
    EXPECT_GT(quoted, 0) << "the hint quotes the tray menu's item";
}

TEST(WordsLayout, EnterAddsOnlyFromTheNewWordBoxEscClosesDeleteRemoves) {
    // The same id gives two answers: the flag tells whether Enter came from the new word box, and
    // without it OK does nothing.
    EXPECT_EQ(words_action(ID_DIALOG_OK, true), WordsAction::AddWord);
    EXPECT_EQ(words_action(ID_DIALOG_OK, false), WordsAction::None);
    EXPECT_EQ(words_action(ID_DIALOG_CANCEL, false), WordsAction::Close);
    EXPECT_EQ(words_action(ID_WORDS_REMOVE, false), WordsAction::RemoveWords);
    EXPECT_EQ(words_action(ID_RECENT_NEVER, false), WordsAction::NeverFixAgain);
    EXPECT_EQ(words_action(ID_WORDS_FILTER, false), WordsAction::None);
    EXPECT_EQ(words_list_delete_action(ID_WORDS_LIST), WordsAction::RemoveWords);
    EXPECT_EQ(words_list_delete_action(ID_APPS_LIST), WordsAction::RemoveApp);
    EXPECT_EQ(words_list_delete_action(ID_RECENT_LIST), WordsAction::None) << "a fix stays";
}

TEST(WordsModel, FilterShowsTheWordsContainingItAndRemoveTakesTheShownRows) {
    WordsModel model = make_words_model({"adn", "hte", "teh", "tehs", "wrold"});
    // The filter is trimmed and matched without regard to case, so " TEH " finds "teh" and "tehs"
    // but not "hte".
    set_filter(model, " TEH ");
    EXPECT_EQ(shown_words(model), (Words{"teh", "tehs"}));
    // Rows count within the filtered list, not within `words`: row 1 is "tehs" here, while
    // position 1 of `words` is "hte". A row past the end is ignored.
    const std::vector<std::size_t> rows = {1, 7}; // 7 is no row
    WordsChange change = remove_shown_rows(model, rows);
    EXPECT_EQ(change.message, "Removed \"tehs\".");
    ASSERT_TRUE(change.request);
    EXPECT_EQ(change.request->kind, WorkerRequestKind::UnlearnWords);
    EXPECT_EQ(change.request->items, Words{"tehs"});
    EXPECT_EQ(shown_words(model), Words{"teh"});

    set_filter(model, "");
    // The list is now adn, hte, teh, wrold. Row 3 is given twice but counts once, and the request
    // names the words in list order, not in the order of the rows.
    const std::vector<std::size_t> two = {3, 0, 3};
    change = remove_shown_rows(model, two);
    EXPECT_EQ(change.message, "Removed 2 words.");
    EXPECT_EQ(change.request->items, (Words{"adn", "wrold"}));
    EXPECT_EQ(model.words, (Words{"hte", "teh"}));
    EXPECT_FALSE(remove_shown_rows(model, {}).request);
}

TEST(WordsModel, AddChecksTheWordKeepsTheListSortedAndSaysWhatHappened) {
    WordsModel model = make_words_model({"adn", "wrold"});
    // Of the words in this test only "wrold" contains an o, so "pellix" goes into the list yet
    // stays out of view.
    set_filter(model, "o");
    WordsChange change = add_typed_word(model, " Pellix ");
    EXPECT_EQ(change.message, "Added \"pellix\".");
    ASSERT_TRUE(change.request);
    EXPECT_EQ(change.request->kind, WorkerRequestKind::LearnWords);
    EXPECT_EQ(change.request->items, Words{"pellix"});
    EXPECT_EQ(model.words, (Words{"adn", "pellix", "wrold"}));
    EXPECT_EQ(shown_words(model), Words{"wrold"}) << "the filter still applies";

    change = add_typed_word(model, "ADN");
    EXPECT_EQ(change.message, "\"adn\" is already in the list.");
    EXPECT_FALSE(change.request);
    change = add_typed_word(model, "two words");
    EXPECT_EQ(change.message, word_problem_text(WordProblem::TwoWords));
    EXPECT_FALSE(change.request);
    EXPECT_EQ(model.words.size(), 3U);
}

// A word an undo taught while the window is open is listed, so Add then
// finds it there and sends nothing that would write it twice.
TEST(WordsModel, WordsLearnedElsewhereAreListedOnceAndAddFindsThem) {
    // Neither word contains an e, so nothing is shown until "teh" is merged in at position 1,
    // which also moves "zorp" from 1 to 2.
    WordsModel model = make_words_model({"adn", "zorp"});
    set_filter(model, "e");
    EXPECT_TRUE(merge_learned_words(model, Words{"teh", "zorp", "teh"}));
    EXPECT_EQ(model.words, (Words{"adn", "teh", "zorp"}));
    EXPECT_EQ(model.shown, (std::vector<std::size_t>{1})) << "the filter still applies";
    // False means that nothing new came in and the list is unchanged.
    EXPECT_FALSE(merge_learned_words(model, Words{"teh"}));
    const WordsChange again = add_typed_word(model, "Teh");
    EXPECT_EQ(again.message, "\"teh\" is already in the list.");
    EXPECT_FALSE(again.request);
}

TEST(WordsModel, ImportAddsTheNewWordsAndARefusedFileChangesNothing) {
    WordsModel model = make_words_model({"teh"});
    const Words known = model.words;
    // Each line has its own outcome: "zorp" and "adn" are new, "teh" is known, and "1x" is skipped
    // for its digit.
    WordsChange change = import_words(model, parse_import("zorp\nteh\nadn\n1x\n", known));
    EXPECT_EQ(change.message,
              "Added 2 words; 1 was already there; 1 line skipped (1 with a character "
              "other than a to z and the apostrophe).");
    ASSERT_TRUE(change.request);
    // The request keeps the order of the file, while the model's own list is sorted.
    EXPECT_EQ(change.request->items, (Words{"zorp", "adn"}));
    EXPECT_EQ(model.words, (Words{"adn", "teh", "zorp"}));

    ImportResult refused;
    refused.refusal = ImportRefusal::Binary;
    change = import_words(model, refused);
    EXPECT_FALSE(change.request);
    EXPECT_EQ(model.words.size(), 3U);
    // A valid file with nothing but known words sends no request either.
    EXPECT_FALSE(import_words(model, parse_import("teh\n", model.words)).request);
}

TEST(WordsModel, RecentFixRowsAndNeverFixingTheTypedWordAgain) {
    const RecentFix fix{"Teh", "The", "", 0};
    // Hour and minute are passed in, so the expected text does not depend on the machine's time
    // zone; both are padded to two digits. An empty application name is shown as "unknown".
    const RecentFixRow row = recent_fix_row(fix, 9, 5);
    EXPECT_EQ(row.typed, "Teh");
    EXPECT_EQ(row.fix, "The");
    EXPECT_EQ(row.application, "unknown");
    EXPECT_EQ(row.time, "09:05");
    EXPECT_EQ(recent_fix_row(RecentFix{"a", "b", "mail.exe", 0}, 23, 59).time, "23:59");

    WordsModel model = make_words_model({"zorp"});
    // The word learned is what was typed, in lower case: "Teh" is stored and sent as "teh", and
    // the replacement "The" plays no part.
    WordsChange change = learn_fixed_word(model, fix);
    EXPECT_EQ(change.message, "Pellix leaves \"teh\" alone from now on.");
    ASSERT_TRUE(change.request);
    EXPECT_EQ(change.request->items, Words{"teh"});
    EXPECT_EQ(model.words, (Words{"teh", "zorp"}));
    learn_fixed_word(model, fix);
    EXPECT_EQ(model.words.size(), 2U) << "listed once";
}

} // namespace
} // namespace pellix
