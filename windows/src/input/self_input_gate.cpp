// Sequentially consistent throughout: the worker opens the gate before it
// looks in the channel, and the hook sends a key's event before it looks at
// the gate, so of the two at least one sees the key.
#include "input/self_input_gate.hpp"

namespace pellix {

namespace {

struct CountedOff {
    bool counted = false; // the keystroke was one of the batch's
    bool last = false;    // and the batch's last
};

// Counts `count` keystrokes off; never below zero, so a keystroke left over
// from an earlier batch cannot wrap the count.
CountedOff count_off(SelfInputGate& gate, std::uint32_t count) {
    std::uint32_t left = gate.remaining.load();
    for (;;) {
        const std::uint32_t next = left > count ? left - count : 0;
        if (gate.remaining.compare_exchange_weak(left, next)) {
            return {left > 0, left > 0 && next == 0};
        }
    }
}

} // namespace

bool open_gate(SelfInputGate& gate, std::size_t count, std::uint64_t now_ms) {
    const bool outstanding = gate.phase.load() != GatePhase::Closed && !batch_seen(gate);
    if (outstanding && now_ms - gate.closed_at_ms < OUTSTANDING_BATCH_LIMIT_MS) {
        return false;
    }
    gate.remaining.store(static_cast<std::uint32_t>(count));
    gate.phase.store(GatePhase::Open);
    return true;
}

void records_not_inserted(SelfInputGate& gate, std::size_t count) {
    if (count > 0) {
        count_off(gate, static_cast<std::uint32_t>(count));
    }
}

bool batch_seen(const SelfInputGate& gate) {
    return gate.remaining.load() == 0;
}

GateVerdict close_gate(SelfInputGate& gate, std::uint64_t now_ms) {
    GateVerdict verdict;
    gate.closed_at_ms = now_ms;
    if (batch_seen(gate)) {
        verdict.whole = true;
        verdict.phase = gate.phase.exchange(GatePhase::Closed);
        return verdict;
    }
    // Records still on their way: the phase stays as it is for them. Should
    // the last one pass right now, the phase is simply left over until the
    // next batch opens the gate (a gate with nothing remaining counts nothing).
    verdict.phase = gate.phase.load();
    return verdict;
}

void cancel_gate(SelfInputGate& gate) {
    gate.remaining.store(0);
    gate.phase.store(GatePhase::Closed);
}

SelfKeystroke pass_self_keystroke(SelfInputGate& gate) {
    GatePhase phase = gate.phase.load();
    if (phase == GatePhase::Open) {
        // When this fails, `phase` becomes what a user's key made it.
        gate.phase.compare_exchange_strong(phase, GatePhase::Passing);
    }
    if (phase == GatePhase::Closed) {
        return {};
    }
    const CountedOff seen = count_off(gate, 1);
    if (!seen.counted) {
        return {}; // not one of the batch's: it passes as any of ours would
    }
    return {phase == GatePhase::HeldBack, seen.last};
}

void note_user_input(SelfInputGate& gate) {
    GatePhase expected = GatePhase::Open;
    gate.phase.compare_exchange_strong(expected, GatePhase::HeldBack);
}

} // namespace pellix
