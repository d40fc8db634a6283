// Tests of undoing a correction with Backspace and of learning the word.
#include "input/input_codes.hpp"
#include "support/worker_harness.hpp"

#include <gtest/gtest.h>

namespace pellix {
namespace {

using testing::WorkerHarness;

class Undo : public ::testing::Test {
protected:
    void SetUp() override {
        testing::type(h, "see teh ");
        ASSERT_EQ(h.desktop.batches.size(), 1U);
        ASSERT_EQ(testing::field_text(h.desktop), "see the ");
    }

    WorkerHarness h;
};

TEST_F(Undo, BackspaceRightAfterTheFixRestoresCountsDownAndLearns) {
    testing::type(h, "\b");
    ASSERT_EQ(h.desktop.batches.size(), 2U);
    EXPECT_EQ(h.desktop.batches[1].size(), 12U) << "3 Backspaces and t, e, h";
    EXPECT_EQ(testing::field_text(h.desktop), "see teh");
    EXPECT_TRUE(h.desktop.events_from_sent_input.empty());
    EXPECT_EQ(fix_count.load(), 0U);
    EXPECT_EQ(h.desktop.saved_counts, (std::vector<std::uint64_t>{1, 0}));
    EXPECT_EQ(h.desktop.appended_words, std::vector<std::string>{"teh"});
    EXPECT_TRUE(is_known_word(h.state.engine, "teh"));
    EXPECT_EQ(h.state.word, "teh");
    EXPECT_TRUE(h.state.boundary_seen);
    EXPECT_TRUE(h.state.suppress_next);
    EXPECT_FALSE(h.state.last_correction);
}

TEST_F(Undo, NextWordEndIsSuppressedAndTheLearnedWordIsLeftAlone) {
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
    EXPECT_EQ(h.state.word, "te");
    EXPECT_EQ(fix_count.load(), 0U);
}

TEST_F(Undo, ShiftBeforeTheBackspaceStillAllowsTheUndo) {
    testing::press_key(h, {VK_LSHIFT, true});
    testing::type(h, "\b");
    EXPECT_EQ(h.desktop.batches.size(), 2U);
}

TEST_F(Undo, AnyCharacterOrClickBeforeTheBackspaceGivesUpTheUndo) {
    testing::type(h, "a\b");
    EXPECT_EQ(h.desktop.batches.size(), 1U);
    EXPECT_EQ(fix_count.load(), 1U);

    WorkerHarness clicked;
    testing::type(clicked, "see teh ");
    testing::handle(clicked, click_event());
    testing::type(clicked, "\b");
    EXPECT_EQ(clicked.desktop.batches.size(), 1U);
}

TEST_F(Undo, KeyQueuedBehindTheBackspacePreventsTheUndo) {
    testing::type_ahead(h, '\b');
    testing::type_ahead(h, 'x');
    EXPECT_TRUE(testing::catch_up(h));
    EXPECT_EQ(h.desktop.batches.size(), 1U);
    EXPECT_EQ(fix_count.load(), 1U) << "the correction stays counted";
    EXPECT_TRUE(h.desktop.appended_words.empty());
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
    h.desktop.before_insert = [this] { testing::type_ahead(h, 'y'); };
    testing::type(h, "\b");
    EXPECT_EQ(testing::field_text(h.desktop), "see they");
    EXPECT_EQ(fix_count.load(), 1U);
    EXPECT_TRUE(h.desktop.appended_words.empty());
    EXPECT_EQ(h.state.word, "y");
}

TEST_F(Undo, RefusedUndoInputNeitherCountsDownNorLearns) {
    h.desktop.insert_limit = 0;
    testing::type(h, "\b");
    EXPECT_EQ(h.desktop.batches.size(), 2U);
    EXPECT_EQ(fix_count.load(), 1U);
    EXPECT_TRUE(h.desktop.appended_words.empty());
    EXPECT_FALSE(is_known_word(h.state.engine, "teh"));
    EXPECT_FALSE(h.state.suppress_next);
    EXPECT_FALSE(h.state.boundary_seen) << "handled as an ordinary Backspace";
}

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
    EXPECT_EQ(h.desktop.batches[1].size(), 4U) << "one Backspace, one unit";
    EXPECT_EQ(fix_count.load(), 0U);
    EXPECT_TRUE(h.desktop.appended_words.empty());
    EXPECT_TRUE(h.state.suppress_next);
}

} // namespace
} // namespace pellix
