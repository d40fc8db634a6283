// The record that carries one input to the worker from the hooks' thread
// (keys and clicks) or one instruction from the UI thread (layout, pause,
// spelling, a request), and the marker that tags the program's own synthetic keystrokes.
#pragma once

#include "pellix/engine.hpp"

#include <cstdint>
#include <type_traits>

namespace pellix {

// Request: a WorkerRequest waits in the channel for the worker to take
// (take_request) when it handles this event. Missed: keys reached the
// applications without passing the keyboard hook (the hooks were installed
// again, or raw input heard keys the hook did not). Listening: the hooks are
// in; the worker, once it gets here, says so to other programs.
enum class KeyEventKind : std::uint8_t {
    Key = 0,
    Click = 1,
    Layout = 2,
    Pause = 3,
    Quit = 4,
    Request = 5,
    Missed = 6,
    Spelling = 7,
    Listening = 8,
};

// Placed in the extra-info field of every keystroke the program sends, so the
// keyboard hook can skip them. Any fixed non-zero value works; this one spells
// "PELLIX" in its upper bytes to be recognisable in a debugger.
inline constexpr std::uint64_t SELF_INPUT_MARKER = 0x50454C4C49580001;

// A fixed-size value copied into the channel; which fields count depends on `kind`.
struct KeyEvent {
    KeyEventKind kind = KeyEventKind::Key;
    bool shift = false;                   // Key: a Shift key was down
    bool caps_lock = false;               // Key: Caps Lock was toggled on
    bool other_modifier = false;          // Key: Ctrl, Alt or a Windows key was down
    LayoutId layout = LayoutId::Standard; // Layout: the layout to use from now on
    bool paused = false;                  // Pause: correcting is paused (true) or resumed
    // Key: Ctrl and Alt were down together and no Windows key (other_modifier
    // is set too): AltGr, which types characters on the layouts that have it.
    bool alt_gr = false;
    EnglishSpelling spelling = EnglishSpelling::American; // Spelling: the variety from now on
    std::uint32_t vk_code = 0;                            // Key
    std::uint32_t scan_code = 0;                          // Key
    // Key: the foreground window (HWND value) when the hook heard the key: the
    // window it went to, however late the worker gets to it.
    std::uint64_t foreground = 0;
};

static_assert(std::is_trivially_copyable_v<KeyEvent>);
static_assert(sizeof(KeyEvent) == 24);

constexpr KeyEvent key_event(std::uint32_t vk_code, std::uint32_t scan_code, bool shift,
                             bool caps_lock, bool other_modifier, std::uint64_t foreground = 0) {
    KeyEvent event;
    event.foreground = foreground;
    event.kind = KeyEventKind::Key;
    event.vk_code = vk_code;
    event.scan_code = scan_code;
    event.shift = shift;
    event.caps_lock = caps_lock;
    event.other_modifier = other_modifier;
    return event;
}

constexpr KeyEvent click_event() {
    KeyEvent event;
    event.kind = KeyEventKind::Click;
    return event;
}

constexpr KeyEvent layout_event(LayoutId layout) {
    KeyEvent event;
    event.kind = KeyEventKind::Layout;
    event.layout = layout;
    return event;
}

constexpr KeyEvent pause_event(bool paused) {
    KeyEvent event;
    event.kind = KeyEventKind::Pause;
    event.paused = paused;
    return event;
}

constexpr KeyEvent spelling_event(EnglishSpelling spelling) {
    KeyEvent event;
    event.kind = KeyEventKind::Spelling;
    event.spelling = spelling;
    return event;
}

constexpr KeyEvent request_event() {
    KeyEvent event;
    event.kind = KeyEventKind::Request;
    return event;
}

constexpr KeyEvent missed_event() {
    KeyEvent event;
    event.kind = KeyEventKind::Missed;
    return event;
}

constexpr KeyEvent listening_event() {
    KeyEvent event;
    event.kind = KeyEventKind::Listening;
    return event;
}

constexpr KeyEvent quit_event() {
    KeyEvent event;
    event.kind = KeyEventKind::Quit;
    return event;
}

} // namespace pellix
