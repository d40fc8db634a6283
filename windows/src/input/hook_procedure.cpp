#include "input/hook_procedure.hpp"

#include "input/input_codes.hpp"

namespace pellix {

namespace {

void deliver(const EventSink& sink, const KeyEvent& event) {
    if (sink.send != nullptr) {
        sink.send(sink.context, event);
    }
}

} // namespace

KeyboardHookOutcome run_keyboard_hook(const KeyboardHookCall& call, const KeyStateQueries& queries,
                                      SelfInputGate& gate, const EventSink& sink) {
    if (call.code != HC_ACTION) {
        return {};
    }
    if (call.extra_info == SELF_INPUT_MARKER) {
        const SelfKeystroke seen = pass_self_keystroke(gate);
        return {seen.drop, seen.last};
    }
    if (const auto event = keyboard_hook_event(call, queries)) {
        // The event goes out before the gate hears of the key: the worker,
        // which opens the gate before its last look, then sees one or the other.
        deliver(sink, *event);
        note_user_input(gate);
        return {.heard = true};
    }
    return {};
}

void run_mouse_hook(int code, std::uintptr_t message, SelfInputGate& gate, const EventSink& sink) {
    if (const auto event = mouse_hook_event(code, message)) {
        // In the same order as for a key: the worker's last look sees the
        // click, or the gate does.
        deliver(sink, *event);
        note_user_input(gate);
    }
}

} // namespace pellix
