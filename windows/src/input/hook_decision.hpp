// What the low-level keyboard and mouse hooks decide, as functions over plain
// values: which hook calls become which events, the skip of the program's own
// keystrokes, and the order of the key-state queries. The hook procedures
// themselves only gather these values, send the result and call the next hook.
#pragma once

#include "input/key_event.hpp"

#include <cstdint>
#include <optional>

namespace pellix {

// The values of one keyboard hook call that the decision reads.
struct KeyboardHookCall {
    int code = 0;                 // nCode
    std::uintptr_t message = 0;   // wParam: WM_KEYDOWN, WM_SYSKEYUP, ...
    std::uint32_t vk_code = 0;    // KBDLLHOOKSTRUCT::vkCode
    std::uint32_t scan_code = 0;  // KBDLLHOOKSTRUCT::scanCode
    std::uint64_t extra_info = 0; // KBDLLHOOKSTRUCT::dwExtraInfo
};

// The two key-state queries, as GetAsyncKeyState and GetKeyState answer them
// (high bit: down; low bit: toggled), and the foreground window, as
// GetForegroundWindow answers. `context` is passed back unchanged.
struct KeyStateQueries {
    void* context = nullptr;
    std::int16_t (*async_key_state)(void* context, int vk) = nullptr;
    std::int16_t (*key_state)(void* context, int vk) = nullptr;
    std::uint64_t (*foreground_window)(void* context) = nullptr;
};

// The Key event for a keyboard hook call, or nothing when the call is not a
// key-down, not HC_ACTION, or one of our own keystrokes. Queries the key states
// only for a call that makes an event: Shift, Caps Lock, then Ctrl, Alt, left
// and right Windows key, stopping at the first of those that is down. The
// event carries the foreground window of the moment.
std::optional<KeyEvent> keyboard_hook_event(const KeyboardHookCall& call,
                                            const KeyStateQueries& queries);

// A Click event for a left, right, middle, back or forward button-down;
// nothing otherwise. The back and forward buttons make a browser leave its
// page, and with it the field.
std::optional<KeyEvent> mouse_hook_event(int code, std::uintptr_t message);

} // namespace pellix
