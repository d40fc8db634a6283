// The program's own keystrokes on their way to the application, between the
// worker, which sends them, and the keyboard hook, which sees every key in
// the order the applications get it. The worker's last look for keys typed on
// and its SendInput call are two steps; a key the user types between them
// reaches the application ahead of the batch, whose Backspaces, counted for
// the word and its separator, would erase it. The hook is the one place that
// sees which came first, so the worker opens the gate before that last look,
// and the hook then either counts the batch's keystrokes through or, when a
// key-down or a click of the user's got there first (a click may have moved
// the caret), drops every keystroke of the batch.
// The gate counts the batch's records: it keeps its verdict until the last of
// them has passed the hook, however late, so a batch is never torn in two
// (half dropped, half typed). The user's keys themselves always go on
// unchanged.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pellix {

enum class GatePhase : std::uint8_t {
    Closed,   // no batch on its way: our keystrokes pass uncounted
    Open,     // a batch is coming and none of its keystrokes has been seen
    Passing,  // its first keystroke went on: the whole batch goes on
    HeldBack, // a key or click of the user's came first: the batch's keystrokes are dropped
};

// A batch whose records have not all reached the hook blocks the next one for
// at most this long: a record the system never delivered to the hook (it
// skipped a hook that timed out) must not block every later correction.
inline constexpr std::uint64_t OUTSTANDING_BATCH_LIMIT_MS = 10'000;

struct SelfInputGate {
    std::atomic<GatePhase> phase{GatePhase::Closed};
    std::atomic<std::uint32_t> remaining{0}; // keystrokes of the batch not yet seen
    std::uint64_t closed_at_ms = 0;          // worker only: when it closed the last batch
};

// The program's gate, shared by the keyboard hook and the worker.
inline SelfInputGate self_input_gate;

// Worker side, in this order: open the gate for a batch of `count` records,
// take the last look for keys typed on (close the gate when there are any),
// send, report the records the system did not insert, wait for the hook,
// close the gate. `now_ms` is a steady clock in milliseconds.
//
// Opening fails while records of the last batch are still on their way to
// the hook (and not for longer than OUTSTANDING_BATCH_LIMIT_MS): they would
// be counted as the new batch's. Nothing may be sent then.
bool open_gate(SelfInputGate& gate, std::size_t count, std::uint64_t now_ms);
void records_not_inserted(SelfInputGate& gate, std::size_t count);
// Every keystroke of the batch has been seen by the hook (or refused by the system).
bool batch_seen(const SelfInputGate& gate);

struct GateVerdict {
    GatePhase phase = GatePhase::Closed; // how the batch fared at the hook so far
    bool whole = false;                  // the hook saw every keystroke of it
};
// Ends the worker's part. A batch the hook has not seen whole keeps its phase
// (a dropped one goes on being dropped) until its last record has passed.
GateVerdict close_gate(SelfInputGate& gate, std::uint64_t now_ms);
// Closes the gate for a batch that was never sent.
void cancel_gate(SelfInputGate& gate);

// Hook side. One of our own keystrokes has reached the hook.
struct SelfKeystroke {
    bool drop = false; // do not pass it on
    bool last = false; // it was the batch's last: wake the worker
};
SelfKeystroke pass_self_keystroke(SelfInputGate& gate);

// A key-down or button-down of the user's reached a hook and its event has
// been sent.
void note_user_input(SelfInputGate& gate);

} // namespace pellix
