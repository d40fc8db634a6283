// Tests of the keystrokes that type over a word and of the fix count.
#include "input/input_codes.hpp"
#include "input/key_event.hpp"
#include "input/self_input_gate.hpp"
#include "state/fix_count.hpp"
#include "support/fake_desktop.hpp"
#include "worker/correction_output.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pellix {
namespace {

// Checks replacement_inputs, which builds the key records that erase a word and type another,
// send_replacement, which sends them through a DesktopSeam, and update_fix_count. An Expected
// holds the fields that differ from record to record; backspaces and add_units list them in
// sending order for expect_inputs to compare. The sending tests use a FakeDesktop, whose text,
// batches and dropped records show what the keys did.
struct Expected {
    std::uint16_t vk;
    std::uint16_t scan;
    std::uint32_t flags;
};

// A size mismatch leaves this function at once, so expected[i] is never read past its end; the
// calling test still goes on.
void expect_inputs(const std::vector<KeyboardInput>& inputs,
                   const std::vector<Expected>& expected) {
    ASSERT_EQ(inputs.size(), expected.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(inputs[i].vk, expected[i].vk) << "record " << i;
        EXPECT_EQ(inputs[i].scan, expected[i].scan) << "record " << i;
        EXPECT_EQ(inputs[i].flags, expected[i].flags) << "record " << i;
        EXPECT_EQ(inputs[i].time, 0U) << "record " << i;
        EXPECT_EQ(inputs[i].extra_info, SELF_INPUT_MARKER) << "record " << i;
    }
}

// Each Backspace is a press (flags 0) and a release (flags 2, key up), so backspaces(2) gives 4
// records.
std::vector<Expected> backspaces(int count) {
    std::vector<Expected> out;
    for (int i = 0; i < count; ++i) {
        out.push_back({0x08, 0, 0});
        out.push_back({0x08, 0, 2});
    }
    return out;
}

// A Unicode record carries its UTF-16 unit in scan and leaves vk at 0; flag 4 means Unicode input,
// and 6 adds key up.
void add_units(std::vector<Expected>& out, std::u16string_view units) {
    for (char16_t unit : units) {
        out.push_back({0, unit, 4});
        out.push_back({0, unit, 6});
    }
}

// Erasing comes first, or the Backspaces would eat the new text. Four Backspaces and the four
// units of "the " make 8 pairs, 16 records.
TEST(ReplacementInputs, BackspacePairsThenUnicodeUnitPairsAllMarked) {
    std::vector<Expected> expected = backspaces(4);
    add_units(expected, u"the ");
    expect_inputs(replacement_inputs(4, "the "), expected);

    std::vector<Expected> undo = backspaces(3);
    add_units(undo, u"teh");
    expect_inputs(replacement_inputs(3, "teh"), undo);
}

// U+1F600 splits into D83D and DE00, each with its own press and release; with one Backspace and
// the "!" that is 4 pairs, 8 records.
TEST(ReplacementInputs, CharacterAboveFFFFIsTwoSurrogateUnitPairs) {
    std::vector<Expected> expected = backspaces(1);
    add_units(expected, u"\xD83D\xDE00!");
    expect_inputs(replacement_inputs(1, "\U0001F600!"), expected);
}

TEST(ReplacementInputs, NothingToEraseOrTypeGivesNoRecords) {
    EXPECT_TRUE(replacement_inputs(0, "").empty());
    expect_inputs(replacement_inputs(2, ""), backspaces(2));
}

TEST(SendReplacement, OneBatchTypesOverTheFieldAndCreatesNoKeyEvents) {
    testing::FakeDesktop desktop;
    desktop.text = u"see teh ";
    const DesktopSeam seam = testing::make_fake_seam(desktop);
    EXPECT_EQ(send_replacement(seam, 4, "the ", nullptr), SendOutcome::Typed);
    EXPECT_EQ(desktop.batches.size(), 1U);
    EXPECT_EQ(testing::field_text(desktop), "see the ");
    EXPECT_TRUE(desktop.events_from_sent_input.empty());
    // The gate is a global that outlives the call, so it must be back at Closed afterwards.
    EXPECT_EQ(self_input_gate.phase.load(), GatePhase::Closed);
}

TEST(SendReplacement, OutcomesWhenTypedOnRefusedOrOvertaken) {
    testing::FakeDesktop desktop;
    desktop.text = u"see teh ";
    const DesktopSeam seam = testing::make_fake_seam(desktop);

    EXPECT_EQ(send_replacement(seam, 4, "the ", [] { return true; }), SendOutcome::TypedOn);
    EXPECT_TRUE(desktop.batches.empty()) << "keys typed on: nothing sent";

    // Only 5 of the 16 records go in, which counts as NotTyped. The limit stays set for the rest
    // of the test.
    desktop.insert_limit = 5;
    EXPECT_EQ(send_replacement(seam, 4, "the ", nullptr), SendOutcome::NotTyped);
    EXPECT_EQ(send_replacement(DesktopSeam{}, 1, "x", nullptr), SendOutcome::NotTyped)
        << "no send slot: nothing inserted";

    // A user's key overtakes a batch the system inserts only in part: every
    // record it inserted is dropped, so the text is as the user left it.
    desktop.text = u"see teh ";
    desktop.before_insert = [&desktop] { testing::press(desktop, {'X', false}); };
    // This batch is cut short too, but the user's key decides the outcome: TypedOn, not NotTyped.
    EXPECT_EQ(send_replacement(seam, 4, "the ", nullptr), SendOutcome::TypedOn);
    EXPECT_EQ(testing::field_text(desktop), "see teh x");
    EXPECT_EQ(desktop.dropped_records, 5U);
}

TEST(FixCount, UpAndDownSaveEveryChangeAndDownStopsAtZero) {
    testing::FakeDesktop desktop;
    const DesktopSeam seam = testing::make_fake_seam(desktop);
    // The count is global, so the test sets its own starting value.
    fix_count.store(0, std::memory_order_relaxed);
    update_fix_count(seam, FixCountDirection::Up);
    update_fix_count(seam, FixCountDirection::Up);
    update_fix_count(seam, FixCountDirection::Down);
    update_fix_count(seam, FixCountDirection::Down);
    // A third Down at zero leaves 0 instead of wrapping the unsigned count round, and it still
    // saves, hence the second 0 in the list.
    update_fix_count(seam, FixCountDirection::Down);
    EXPECT_EQ(fix_count.load(), 0U);
    EXPECT_EQ(desktop.saved_counts, (std::vector<std::uint64_t>{1, 2, 1, 0, 0}));
}

} // namespace
} // namespace pellix
