// Tests of the words the worker hands the engine where the field's text
// cannot be read: what it saw typed since a word start of its own, kept as
// the field shows it, and forgotten whenever the caret or the focus may have
// moved.
#include "input/input_codes.hpp"
#include "support/worker_harness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pellix {
namespace {

using testing::WorkerHarness;

// car and card tie for "cadr"; after "credit" the model wants card.
constexpr std::string_view LEXICON = "the 773\nmy 700\nand 690\ncar 510\ncard 500\ncredit 450\n";
constexpr std::string_view MODEL = "credit\t-0.7\n"
                                   "credit card\t3.4\n"
                                   "credit car\t-1.2\n"
                                   "my\t-0.3\n";

// A worker in a field whose text no method can read, with an engine that
// knows the words before a typo.
struct BlindField {
    BlindField() {
        h.state.engine = Engine::build(LEXICON, "", MODEL);
        h.desktop.text_readable = false;
    }
    WorkerHarness h;
};

TEST(TypedBefore, WordsTypedBeforeSettleTheTypoOnlyWhenTheWorkerSawThem) {
    BlindField typed;
    testing::type(typed.h, "\nmy credit cadr ");
    EXPECT_EQ(testing::field_text(typed.h.desktop), "\nmy credit card ");
    EXPECT_EQ(typed.h.state.typed_before.text, "my credit card ") << "the fix as typed over";

    // The same words, typed before the worker started watching.
    BlindField unseen;
    unseen.h.desktop.text = u"my credit";
    testing::type(unseen.h, " cadr ");
    EXPECT_TRUE(unseen.h.desktop.batches.empty());

    // A word whose start the worker did not see may be the tail of a longer
    // one (a click put the caret after "cre").
    BlindField tail;
    testing::type(tail.h, "dit cadr ");
    EXPECT_TRUE(tail.h.desktop.batches.empty());
    EXPECT_EQ(tail.h.state.typed_before.text, "cadr ");
}

// The words seen typed stand for the field's text in everything the engine
// reads of it: a line of code, a sentence's end, the pronoun.
TEST(TypedBefore, TheLineTypedIsJudgedAsTextReadWouldBe) {
    struct Case {
        const char* keys;
        const char* shows;
    };
    const Case cases[] = {
        {"\nx; teh ", "\nx; teh "},
        {"\nit rains. teh ", "\nit rains. The "},
        {"\nso i ", "\nso I "},
        {"so i ", "so i "}, // nothing seen before the word: decided as without text
    };
    for (const Case& c : cases) {
        WorkerHarness h;
        h.desktop.text_readable = false;
        testing::type(h, c.keys);
        EXPECT_EQ(testing::field_text(h.desktop), c.shows) << c.keys;
    }
}

// Something happens between "my credit " and " cadr ": the words before
// either survive it, and settle the typo, or are forgotten.
struct Between {
    const char* name;
    void (*act)(WorkerHarness&);
    bool words_survive;
};

void PrintTo(const Between& c, std::ostream* os) {
    *os << c.name;
}

class TypedBeforeAcross : public ::testing::TestWithParam<Between> {};

TEST_P(TypedBeforeAcross, KeepsOrForgetsTheWordsBefore) {
    BlindField field;
    WorkerHarness& h = field.h;
    testing::type(h, "\nmy credit ");
    GetParam().act(h);
    testing::type(h, " cadr ");
    EXPECT_EQ(h.desktop.batches.size(), GetParam().words_survive ? 1U : 0U)
        << "field reads " << testing::field_text(h.desktop);
    if (!GetParam().words_survive) {
        EXPECT_EQ(h.state.typed_before.text.find("credit"), std::string::npos)
            << h.state.typed_before.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedBeforeAcross,
    ::testing::Values(
        Between{"Shift",
                [](WorkerHarness& h) {
                    testing::press_key(h, {VK_LSHIFT, true});
                },
                true},
        Between{"LayoutEvent",
                [](WorkerHarness& h) { testing::handle(h, layout_event(LayoutId::Standard)); },
                true},
        // The space taken back and typed again: the field reads as before.
        Between{"BackspaceOverTheSpace", [](WorkerHarness& h) { testing::type(h, "\b"); }, true},
        Between{"Click", [](WorkerHarness& h) { testing::handle(h, click_event()); }, false},
        Between{"NewForegroundWindow", [](WorkerHarness& h) { h.desktop.foreground = 7; }, false},
        Between{"KeysMissedByTheHook", [](WorkerHarness& h) { testing::handle(h, missed_event()); },
                false},
        Between{"ArrowKey",
                [](WorkerHarness& h) {
                    testing::press_key(h, {VK_LEFT, false});
                },
                false},
        Between{"CtrlZ",
                [](WorkerHarness& h) {
                    h.desktop.keys.control_down = true;
                    testing::press_key(h, {'Z', false});
                    h.desktop.keys.control_down = false;
                },
                false},
        Between{"Tab", [](WorkerHarness& h) { testing::type(h, "\t"); }, false},
        // A single-line field may have sent its text and emptied itself.
        Between{"Enter", [](WorkerHarness& h) { testing::type(h, "\n"); }, false},
        Between{"PauseAndResume",
                [](WorkerHarness& h) {
                    testing::handle(h, pause_event(true));
                    testing::handle(h, pause_event(false));
                },
                false},
        // Backspace past the first character the worker saw.
        Between{"BackspacePastTheStart",
                [](WorkerHarness& h) { testing::type(h, "\b\b\b\b\b\b\b\b\b\b\b"); }, false}),
    [](const ::testing::TestParamInfo<Between>& info) { return std::string(info.param.name); });

// The application moves the focus to another field by itself, with no key or
// click: the element the next query finds is not the one the words went into.
TEST(TypedBefore, FocusMovedByTheApplicationForgetsTheWords) {
    BlindField field;
    WorkerHarness& h = field.h;
    h.desktop.runtime_id = {42, 1};
    testing::type(h, "\nmy credit ");
    h.desktop.runtime_id = {42, 2};
    testing::type(h, "cadr ");
    EXPECT_TRUE(h.desktop.batches.empty());

    // In the new field, what is typed there counts again.
    testing::type(h, "credit cadr ");
    EXPECT_EQ(h.desktop.batches.size(), 1U);
}

// An undo types the word back: what the field shows before the caret is the
// words before the fix again, and the typo the user insisted on.
TEST(TypedBefore, UndoTakesTheFixBackOutOfTheWords) {
    BlindField field;
    WorkerHarness& h = field.h;
    testing::type(h, "\nmy credit cadr ");
    ASSERT_EQ(testing::field_text(h.desktop), "\nmy credit card ");
    testing::type(h, "\b");
    ASSERT_EQ(testing::field_text(h.desktop), "\nmy credit cadr");
    EXPECT_EQ(h.state.typed_before.text, "my credit ");
    testing::type(h, " and ");
    EXPECT_EQ(h.state.typed_before.text, "my credit cadr and ");
}

TEST(TypedBefore, KeepsABoundedTailOfWholeWords) {
    BlindField field;
    WorkerHarness& h = field.h;
    std::string many = "\n";
    for (int i = 0; i < 80; ++i) {
        many += "and ";
    }
    testing::type(h, many + "my credit cadr ");
    EXPECT_EQ(testing::field_text(h.desktop), many + "my credit card ");
    const std::string& kept = h.state.typed_before.text;
    EXPECT_LE(kept.size(), TYPED_BEFORE_LIMIT);
    EXPECT_TRUE(kept.starts_with(" and ")) << kept;
    EXPECT_TRUE(kept.ends_with(" my credit card ")) << kept;

    // A run without a space longer than the limit keeps no word of it.
    testing::type(h, std::string(TYPED_BEFORE_LIMIT + 10, 'a') + "-");
    EXPECT_EQ(h.state.typed_before.text, "");
}

} // namespace
} // namespace pellix
