// Tests of undoing a correction with Backspace and of learning the word.
#include "input/input_codes.hpp"
#include "support/worker_harness.hpp"
#include "worker/correction_attempt.hpp"
#include "worker/undo.hpp"

#include <gtest/gtest.h>

namespace pellix {
namespace {

using testing::WorkerHarness;

// The fixture brings a worker to the state just after a correction, so a test's first Backspace is
// the one that may undo it. The fix is batch 1, so a batch count of 2 in these tests means that
// undo input was sent, and 1 means that none was.
class Undo : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs against a
    // correction that never happened.
    void SetUp() override {
        testing::type(h, "see teh ");
        ASSERT_EQ(h.desktop.batches.size(), 1U);
        ASSERT_EQ(testing::field_text(h.desktop), "see the ");
    }

    WorkerHarness h;
};

// The user's Backspace removes the space, leaving "see the"; the undo then erases the whole word
// "the", not just the letters that differ, and types "teh".
TEST_F(Undo, BackspaceRightAfterTheFixRestoresCountsDownAndLearns) {
    testing::type(h, "\b");
    ASSERT_EQ(h.desktop.batches.size(), 2U);
    // Six keystrokes, each a press and a release, give the 12 events.
    EXPECT_EQ(h.desktop.batches[1].size(), 12U) << "3 Backspaces and t, e, h";
    EXPECT_EQ(testing::field_text(h.desktop), "see teh");
    EXPECT_TRUE(h.desktop.events_from_sent_input.empty());
    // fix_count is not part of the harness, so the exact values expected here hold only if it
    // starts each test at zero.
    EXPECT_EQ(fix_count.load(), 0U);
    // The count is saved twice: 1 after the fix, 0 after the undo.
    EXPECT_EQ(h.desktop.saved_counts, (std::vector<std::uint64_t>{1, 0}));
    EXPECT_EQ(h.desktop.appended_words, std::vector<std::string>{"teh"});
    EXPECT_TRUE(is_known_word(h.state.engine, "teh"));
    // The restored word is the current word again, so letters typed next extend it.
    EXPECT_EQ(h.state.word, "teh");
    EXPECT_TRUE(h.state.boundary_seen);
    EXPECT_TRUE(h.state.suppress_next);
    EXPECT_FALSE(h.state.last_correction);
}

TEST_F(Undo, NextWordEndIsSuppressedAndTheLearnedWordIsLeftAlone) {
    // The s turns the restored word into "tehs", which was not learned, so only suppress_next
    // keeps the space from starting an attempt. That flag covers one word end; the later "teh " is
    // left alone because the word was learned.
    testing::type(h, "\bs ");
    EXPECT_EQ(h.desktop.batches.size(), 2U) << "the word end after an undo makes no attempt";
    EXPECT_FALSE(h.state.suppress_next);
    testing::type(h, "teh ");
    EXPECT_EQ(h.desktop.batches.size(), 2U) << "a learned word is never corrected";
    EXPECT_EQ(testing::field_text(h.desktop), "see tehs teh ");
}

TEST_F(Undo, SecondBackspaceIsAnOrdinaryOne) {
    testing::type(h, "\b\b");
    EXPECT_EQ(h.desktop.batches.size(), 2U);
    // The undo is used up, so this Backspace just shortens the tracked "teh" by one letter and the
    // count is not lowered again.
    EXPECT_EQ(h.state.word, "te");
    EXPECT_EQ(fix_count.load(), 0U);
}

TEST_F(Undo, ShiftBeforeTheBackspaceStillAllowsTheUndo) {
    // Shift alone types no character, so it does not end the chance to undo.
    testing::press_key(h, {VK_LSHIFT, true});
    testing::type(h, "\b");
    EXPECT_EQ(h.desktop.batches.size(), 2U);
}

TEST_F(Undo, AnyCharacterClickOrUnheardKeyBeforeTheBackspaceGivesUpTheUndo) {
    // Deleting the a brings the field back to "see the ", yet the chance stays lost: what counts
    // is that a character came between, not how the text looks now.
    testing::type(h, "a\b");
    EXPECT_EQ(h.desktop.batches.size(), 1U);
    EXPECT_EQ(fix_count.load(), 1U);

    // Each event needs a harness of its own, since a chance once given up does not return.
    for (const KeyEvent& between : {click_event(), missed_event()}) {
        WorkerHarness other;
        testing::type(other, "see teh ");
        testing::handle(other, between);
        testing::type(other, "\b");
        EXPECT_EQ(other.desktop.batches.size(), 1U);
    }
}

TEST_F(Undo, KeyQueuedBehindTheBackspacePreventsTheUndo) {
    testing::type_ahead(h, '\b');
    testing::type_ahead(h, 'x');
    EXPECT_TRUE(testing::catch_up(h));
    EXPECT_EQ(h.desktop.batches.size(), 1U);
    EXPECT_EQ(fix_count.load(), 1U) << "the correction stays counted";
    EXPECT_TRUE(h.desktop.appended_words.empty());
    // The field reads "see thex", but the worker tracks only the x.
    EXPECT_EQ(h.state.word, "x");
    EXPECT_FALSE(h.state.boundary_seen) << "the Backspace deleted into unseen text";
}

// A click waiting behind the Backspace may have moved the focus: the undo is
// not typed, and nothing is learned.
TEST_F(Undo, ClickQueuedBehindTheBackspacePreventsTheUndo) {
    testing::type_ahead(h, '\b');
    testing::click_ahead(h);
    EXPECT_TRUE(testing::catch_up(h));
    EXPECT_EQ(h.desktop.batches.size(), 1U);
    EXPECT_EQ(fix_count.load(), 1U);
    EXPECT_TRUE(h.desktop.appended_words.empty());
}

TEST_F(Undo, KeyThatOvertakesTheUndoHoldsItBack) {
    // Set after SetUp has made the fix, so the key arrives during the undo's insertion and not
    // during the correction's.
    h.desktop.before_insert = [this] { testing::type_ahead(h, 'y'); };
    testing::type(h, "\b");
    EXPECT_EQ(testing::field_text(h.desktop), "see they");
    EXPECT_EQ(fix_count.load(), 1U);
    EXPECT_TRUE(h.desktop.appended_words.empty());
    EXPECT_EQ(h.state.word, "y");
}

TEST_F(Undo, RefusedUndoInputNeitherCountsDownNorLearns) {
    // The limit is set only now so that the fix itself goes through. The refused batch is still
    // recorded, which is why the count below is 2 although nothing was typed.
    h.desktop.insert_limit = 0;
    testing::type(h, "\b");
    EXPECT_EQ(h.desktop.batches.size(), 2U);
    EXPECT_EQ(fix_count.load(), 1U);
    EXPECT_TRUE(h.desktop.appended_words.empty());
    EXPECT_FALSE(is_known_word(h.state.engine, "teh"));
    EXPECT_FALSE(h.state.suppress_next);
    EXPECT_FALSE(h.state.boundary_seen) << "handled as an ordinary Backspace";
}

// What changed between the fix and the Backspace; the undo either still goes
// to the corrected place or the Backspace is an ordinary one.
struct Change {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*act)(testing::FakeDesktop&);
    bool undoes;
};

// GoogleTest calls this to show a case by its name in its messages.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class UndoAfter : public ::testing::TestWithParam<Change> {};

TEST_P(UndoAfter, GoesOnlyToTheCorrectedPlace) {
    WorkerHarness h;
    // The id must be set before the fix, so that the cases below can differ from the element that
    // was corrected.
    h.desktop.runtime_id = {42, 1};
    testing::type(h, "see teh ");
    ASSERT_EQ(testing::field_text(h.desktop), "see the ");
    GetParam().act(h.desktop);
    // Copied after the change and before the Backspace, so the expected text is what one plain
    // Backspace leaves in the changed field.
    testing::FakeDesktop backspaced = h.desktop;
    testing::erase_before_caret(backspaced);
    testing::type(h, "\b");
    if (GetParam().undoes) {
        EXPECT_EQ(h.desktop.batches.size(), 2U);
        EXPECT_EQ(h.desktop.appended_words, std::vector<std::string>{"teh"});
        return;
    }
    EXPECT_EQ(h.desktop.batches.size(), 1U) << "nothing typed";
    EXPECT_EQ(h.desktop.text, backspaced.text) << "only the user's Backspace";
    EXPECT_TRUE(h.desktop.appended_words.empty());
    EXPECT_FALSE(is_known_word(h.state.engine, "teh"));
    EXPECT_EQ(fix_count.load(), 1U);
}

// The application moves the focus by itself (no key, no click): to its
// password field, which names no window either, or to another field.
void focus_to_password_field(testing::FakeDesktop& d) {
    d.password = true;
    d.runtime_id = {42, 2};
    d.text = u"hunter22";
}

// Most refused cases change one thing, so each check has to hold by itself. The limits are tested
// from both sides: exactly UNDO_LIMIT_MS still undoes and one millisecond more does not; one lost
// read is made up for by another try, but CONTEXT_TRIES lost reads are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndoAfter,
    ::testing::Values(
        Change{"NothingChanged", [](testing::FakeDesktop&) {}, true},
        Change{"BackspaceNotYetShown", [](testing::FakeDesktop& d) { d.text_delay = 1; }, true},
        Change{"FocusToAPasswordField", focus_to_password_field, false},
        Change{"PasswordFieldWithTheSameId", [](testing::FakeDesktop& d) { d.password = true; },
               false},
        Change{"FieldTurnedReadOnly", [](testing::FakeDesktop& d) { d.read_only = true; }, false},
        Change{"ImeCompositionOpened", [](testing::FakeDesktop& d) { d.composition_open = true; },
               false},
        Change{"AnotherElement",
               [](testing::FakeDesktop& d) {
                   d.runtime_id = {42, 3};
               },
               false},
        Change{"AnotherElementWithoutIds",
               [](testing::FakeDesktop& d) {
                   // The text still matches the correction, so only the missing id can prevent the
                   // undo.
                   d.runtime_id.clear();
                   d.text = u"see the ";
               },
               false},
        Change{"CaretMovedAwayFromTheFix", [](testing::FakeDesktop& d) { d.after_caret = 4; },
               false},
        Change{"TextNoLongerReadable", [](testing::FakeDesktop& d) { d.text_readable = false; },
               false},
        Change{"TextLostToOneRead", [](testing::FakeDesktop& d) { d.text_lost = 1; }, true},
        Change{"TextLostToEveryRead", [](testing::FakeDesktop& d) { d.text_lost = CONTEXT_TRIES; },
               false},
        Change{"AnotherProcess",
               [](testing::FakeDesktop& d) { d.image_path = "C:\\Windows\\notepad.exe"; }, false},
        Change{"WithinTheTimeLimit", [](testing::FakeDesktop& d) { d.now_ms += UNDO_LIMIT_MS; },
               true},
        Change{"PastTheTimeLimit", [](testing::FakeDesktop& d) { d.now_ms += UNDO_LIMIT_MS + 1; },
               false}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// Blind, with nothing to read before or after: the element and the window
// are all that tell the place.
TEST(UndoBlind, ElementThatNamesNoWindowIsUndoneOnlyWhileTheFocusIsOnIt) {
    WorkerHarness h;
    h.desktop.text_readable = false;
    testing::type(h, "see teh ");
    ASSERT_EQ(testing::field_text(h.desktop), "see the ");
    h.desktop.composition_open = true;
    testing::type(h, "\b");
    EXPECT_EQ(h.desktop.batches.size(), 1U) << "an IME composition opened";

    // A second harness, because the first has already spent its chance.
    WorkerHarness moved;
    moved.desktop.text_readable = false;
    testing::type(moved, "see teh ");
    focus_to_password_field(moved.desktop);
    testing::type(moved, "\b");
    // The user's Backspace takes one character from "hunter22". An undo sent here would have
    // erased three more and left "huntteh".
    EXPECT_EQ(testing::field_text(moved.desktop), "hunter2");
    EXPECT_TRUE(moved.desktop.appended_words.empty());
}

// The field and the tracked word get the capital back, while the learned entry is lower case.
TEST(UndoCase, CapitalisedWordIsTypedBackAsTypedAndLearnedInLowerCase) {
    WorkerHarness h;
    testing::type(h, "Hello. Teh ");
    ASSERT_EQ(testing::field_text(h.desktop), "Hello. The ");
    testing::type(h, "\b");
    EXPECT_EQ(testing::field_text(h.desktop), "Hello. Teh");
    EXPECT_EQ(h.desktop.appended_words, std::vector<std::string>{"teh"});
    EXPECT_EQ(h.state.word, "Teh");
}

TEST(UndoCase, CaseOnlyCorrectionIsUndoneWithoutLearning) {
    WorkerHarness h;
    testing::type(h, "see i ");
    ASSERT_EQ(testing::field_text(h.desktop), "see I ");
    testing::type(h, "\b");
    EXPECT_EQ(testing::field_text(h.desktop), "see i");
    ASSERT_EQ(h.desktop.batches.size(), 2U);
    // Two keystrokes, each a press and a release: "I" is erased and "i" typed.
    EXPECT_EQ(h.desktop.batches[1].size(), 4U) << "one Backspace, one unit";
    EXPECT_EQ(fix_count.load(), 0U);
    EXPECT_TRUE(h.desktop.appended_words.empty());
    // With nothing learned, this flag is what keeps the next space from capitalising the "i"
    // again.
    EXPECT_TRUE(h.state.suppress_next);
}

} // namespace
} // namespace pellix
