// File: main/self_input_gate.cpp
// Sequentially consistent throughout: the worker opens the gate before it
// looks in the channel, and the hook sends a key's event before it looks at
// the gate, so of the two at least one sees the key.
#include "main/self_input_gate.hpp"

namespace pellix {

namespace {

// Counts `count` keystrokes off; never below zero, so a keystroke left over
// from an earlier batch cannot wrap the count. True when this reached zero.
bool count_off(SelfInputGate& gate, std::uint32_t count) {
    std::uint32_t left = gate.remaining.load();
    for (;;) {
        const std::uint32_t next = left > count ? left - count : 0;
        if (gate.remaining.compare_exchange_weak(left, next)) {
            return left > 0 && next == 0;
        }
    }
}

} // namespace

void open_gate(SelfInputGate& gate, std::size_t count) {
    gate.remaining.store(static_cast<std::uint32_t>(count));
    gate.phase.store(GatePhase::Open);
}

void records_not_inserted(SelfInputGate& gate, std::size_t count) {
    if (count > 0) {
        count_off(gate, static_cast<std::uint32_t>(count));
    }
}

bool batch_seen(const SelfInputGate& gate) {
    return gate.remaining.load() == 0;
}

GateVerdict close_gate(SelfInputGate& gate) {
    GateVerdict verdict;
    verdict.whole = batch_seen(gate);
    verdict.phase = gate.phase.exchange(GatePhase::Closed);
    return verdict;
}

SelfKeystroke pass_self_keystroke(SelfInputGate& gate) {
    GatePhase phase = gate.phase.load();
    if (phase == GatePhase::Open) {
        // When this fails, `phase` becomes what a user's key or the worker's close made it.
        gate.phase.compare_exchange_strong(phase, GatePhase::Passing);
    }
    if (phase == GatePhase::Closed) {
        return {};
    }
    return {phase == GatePhase::HeldBack, count_off(gate, 1)};
}

void note_user_key(SelfInputGate& gate) {
    GatePhase expected = GatePhase::Open;
    gate.phase.compare_exchange_strong(expected, GatePhase::HeldBack);
}

} // namespace pellix
