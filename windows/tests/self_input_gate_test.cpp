// Tests of the gate between the worker's batches and the keyboard hook: which
// of our keystrokes the hook drops, when the worker is woken, and what the
// worker learns when it closes the gate.
#include "input/self_input_gate.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace pellix {
namespace {

// One sequence at the hook: 'o' our keystroke, 'u' a key-down of the user's,
// 'c' the gate closed by the worker (at the end when the steps do not say).
struct GateCase {
    const char* name;
    std::size_t batch;      // records announced when the gate opens
    std::size_t refused;    // of them, not inserted by the system
    std::string_view steps; // what reaches the hook, in order
    std::string_view drops; // per 'o': 'd' dropped, '.' passed on
    int wakes;              // how many of our keystrokes woke the worker
    GatePhase phase;        // what closing the gate reports
    bool whole;
    bool reopens = true; // a next batch may open the gate right after
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class Gate : public ::testing::TestWithParam<GateCase> {};

TEST_P(Gate, DropsWakesAndVerdict) {
    const GateCase& c = GetParam();
    SelfInputGate gate;
    ASSERT_TRUE(open_gate(gate, c.batch, 0));
    records_not_inserted(gate, c.refused);
    std::string drops;
    int wakes = 0;
    std::optional<GateVerdict> verdict;
    for (char step : c.steps) {
        if (step == 'u') {
            note_user_input(gate);
        } else if (step == 'o') {
            const SelfKeystroke seen = pass_self_keystroke(gate);
            drops += seen.drop ? 'd' : '.';
            wakes += seen.last ? 1 : 0;
        } else if (step == 'c') {
            verdict = close_gate(gate, 1000);
        }
    }
    if (!verdict) {
        verdict = close_gate(gate, 1000);
    }
    EXPECT_EQ(drops, c.drops);
    EXPECT_EQ(wakes, c.wakes);
    EXPECT_EQ(verdict->phase, c.phase);
    EXPECT_EQ(verdict->whole, c.whole);
    EXPECT_EQ(open_gate(gate, 2, 1001), c.reopens);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Gate,
    ::testing::Values(
        GateCase{"batch_alone_passes", 4, 0, "oooo", "....", 1, GatePhase::Passing, true},
        GateCase{"user_key_first_drops_all", 4, 0, "uoooo", "dddd", 1, GatePhase::HeldBack, true},
        // Windows keeps other input out of a batch; Wine may not. Either way the
        // user's key goes on and the batch is not torn in two.
        GateCase{"user_key_inside_changes_nothing", 4, 0, "oouoo", "....", 1, GatePhase::Passing,
                 true},
        GateCase{"refused_records_count_as_seen", 4, 2, "oo", "..", 1, GatePhase::Passing, true},
        GateCase{"hook_missed_some", 4, 0, "oo", "..", 0, GatePhase::Passing, false, false},
        GateCase{"leftovers_after_the_batch_pass", 2, 0, "oooo", "....", 1, GatePhase::Passing,
                 true},
        GateCase{"nothing_seen", 3, 0, "", "", 0, GatePhase::Open, false, false},
        // The worker stopped waiting half-way through a dropped batch: the rest,
        // however late, is dropped too, and only then may the next batch go.
        GateCase{"late_records_of_a_dropped_batch_are_dropped", 4, 0, "uoocoo", "dddd", 1,
                 GatePhase::HeldBack, false},
        GateCase{"late_records_of_a_passing_batch_pass", 4, 0, "oocoo", "....", 1,
                 GatePhase::Passing, false},
        GateCase{"records_beyond_the_count_pass", 2, 0, "uoocoo", "dd..", 1, GatePhase::HeldBack,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Gate, ClosedGateIgnoresUsersKeysAndAReopenedOneStartsAfresh) {
    SelfInputGate gate;
    note_user_input(gate);
    EXPECT_EQ(gate.phase.load(), GatePhase::Closed);

    open_gate(gate, 2, 0);
    note_user_input(gate);
    EXPECT_TRUE(pass_self_keystroke(gate).drop);
    close_gate(gate, 1000); // the worker gave up waiting with one keystroke still out
    EXPECT_FALSE(open_gate(gate, 1, 2000)) << "the dropped batch is not through yet";

    // A record the system never showed the hook blocks the next batch for a while only.
    ASSERT_TRUE(open_gate(gate, 1, 1000 + OUTSTANDING_BATCH_LIMIT_MS));
    const SelfKeystroke next = pass_self_keystroke(gate);
    EXPECT_FALSE(next.drop);
    EXPECT_TRUE(next.last);
}

} // namespace
} // namespace pellix
