// What one call of the low-level keyboard or mouse hook does, whole: the
// program's own keystrokes (by their marker) go through self_input_gate, which
// may drop them; a user's key-down or button-down becomes an event that is
// sent, and the gate then learns of the key or click. The Windows hook procedures only
// gather the call's values and pass the input on; the tests' fake desktop runs
// the very same steps for every key it presses and every record it inserts.
#pragma once

#include "input/hook_decision.hpp"
#include "input/key_event.hpp"
#include "input/self_input_gate.hpp"

#include <cstdint>

namespace pellix {

// Where the hook's events go; `context` is passed back unchanged.
struct EventSink {
    void* context = nullptr;
    void (*send)(void* context, const KeyEvent& event) = nullptr;
};

struct KeyboardHookOutcome {
    bool swallow = false;    // ours, dropped by the gate: the application never gets it
    bool batch_seen = false; // the last keystroke of our batch went by: wake the worker
    bool heard = false;      // a user's key-down: its event was sent
};

KeyboardHookOutcome run_keyboard_hook(const KeyboardHookCall& call, const KeyStateQueries& queries,
                                      SelfInputGate& gate, const EventSink& sink);

// Sends a Click for a button-down (mouse_hook_event), and the gate then learns
// of it: a click may move the caret, so a batch it overtakes is dropped as for
// a key. The input always goes on.
void run_mouse_hook(int code, std::uintptr_t message, SelfInputGate& gate, const EventSink& sink);

} // namespace pellix
