// What one call of the low-level keyboard or mouse hook does, whole: the
// program's own keystrokes (by their marker) go through self_input_gate, which
// may drop them; a user's key-down or button-down becomes an event that is
// sent, and the gate then learns of the key. The Windows hook procedures only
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
};

KeyboardHookOutcome run_keyboard_hook(const KeyboardHookCall& call, const KeyStateQueries& queries,
                                      SelfInputGate& gate, const EventSink& sink);

// Sends a Click for a left, right or middle button-down. The input always goes on.
void run_mouse_hook(int code, std::uintptr_t message, const EventSink& sink);

} // namespace pellix
