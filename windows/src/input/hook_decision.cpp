/*
 * Turns the plain values of one hook call into an event or nothing. The keyboard path rejects on
 * code, message and marker before it asks for a key state, then builds the event from the answers.
 * The mouse path needs only code and message. Nothing is kept between calls.
 */
#include "input/hook_decision.hpp"

#include "input/input_codes.hpp"

namespace pellix {

namespace {

// The cast keeps the sign out of the mask: -32768 becomes 0x8000, down but not toggled, and 1 is
// toggled but not down.
bool is_down(std::int16_t state) {
    return (static_cast<std::uint16_t>(state) & 0x8000U) != 0;
}
bool is_toggled(std::int16_t state) {
    return (static_cast<std::uint16_t>(state) & 0x0001U) != 0;
}

// A null query answers 0, which reads as neither down nor toggled.
std::int16_t ask(std::int16_t (*query)(void*, int), void* context, std::uint32_t vk) {
    return query == nullptr ? 0 : query(context, static_cast<int>(vk));
}

} // namespace

std::optional<KeyEvent> keyboard_hook_event(const KeyboardHookCall& call,
                                            const KeyStateQueries& queries) {
    if (call.code != HC_ACTION) {
        return std::nullopt;
    }
    if (call.message != WM_KEYDOWN && call.message != WM_SYSKEYDOWN) {
        return std::nullopt;
    }
    if (call.extra_info == SELF_INPUT_MARKER) {
        return std::nullopt;
    }
    const bool shift = is_down(ask(queries.async_key_state, queries.context, VK_SHIFT));
    // Asked of key_state because the low bit of GetAsyncKeyState does not hold the toggle.
    const bool caps_lock = is_toggled(ask(queries.key_state, queries.context, VK_CAPITAL));
    // Past the first modifier down only Ctrl asks on: Ctrl and Alt together,
    // with no Windows key, is AltGr.
    bool other_modifier = false;
    bool alt_gr = false;
    if (is_down(ask(queries.async_key_state, queries.context, VK_CONTROL))) {
        other_modifier = true;
        // With Ctrl but no Alt, the first test fails and the Windows keys are not asked.
        alt_gr = is_down(ask(queries.async_key_state, queries.context, VK_MENU)) &&
                 !is_down(ask(queries.async_key_state, queries.context, VK_LWIN)) &&
                 !is_down(ask(queries.async_key_state, queries.context, VK_RWIN));
    } else {
        for (std::uint32_t vk : {VK_MENU, VK_LWIN, VK_RWIN}) {
            if (is_down(ask(queries.async_key_state, queries.context, vk))) {
                other_modifier = true;
                break;
            }
        }
    }
    const std::uint64_t foreground =
        queries.foreground_window == nullptr ? 0 : queries.foreground_window(queries.context);
    KeyEvent event =
        key_event(call.vk_code, call.scan_code, shift, caps_lock, other_modifier, foreground);
    // key_event takes no such argument, so without this line the field would stay false.
    event.alt_gr = alt_gr;
    return event;
}

std::optional<KeyEvent> mouse_hook_event(int code, std::uintptr_t message) {
    if (code != HC_ACTION) {
        return std::nullopt;
    }
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
        message == WM_XBUTTONDOWN) {
        return click_event();
    }
    return std::nullopt;
}

} // namespace pellix
