#include "worker/word_tracker.hpp"

#include "input/input_codes.hpp"
#include "pellix/unicode.hpp"
#include "pellix/word_characters.hpp"
#include "worker/characters.hpp"
#include "worker/correction_attempt.hpp"
#include "worker/layout_board.hpp"
#include "worker/undo.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace pellix {

namespace {

bool is_printable_unit(char32_t c) {
    return !is_surrogate(c) && !is_control_character(c);
}

void handle_backspace(WorkerState& state, const DesktopSeam& seam, bool key_pending) {
    std::optional<LastCorrection> correction = std::move(state.last_correction);
    state.last_correction.reset();
    // A click waiting behind the Backspace may have moved the focus: the undo
    // would be typed wherever it went.
    if (correction && !key_pending && !moved_on(state, seam) &&
        undo_last_correction(state, seam, *correction)) {
        return;
    }
    state.dead_key.reset();
    if (state.word.empty()) {
        // Deleting into text before the word: what the worker saw of it
        // loses its last character, and the word start is not seen.
        state.boundary_seen = false;
        erase_typed(state.typed_before);
    } else {
        state.word.resize(state.word.size() - unicode::last_code_point_length(state.word));
    }
}

// The keys that turn an IME on or off, switch its mode or convert what it
// holds (Kana or Hangul, IME on, Junja, Final, Kanji or Hanja, IME off,
// Convert, Nonconvert, Accept, Mode change, the Japanese keyboard's
// alphanumeric, katakana, hiragana and half- and full-width keys), and
// VK_PROCESSKEY. The low-level hook sees every key before an IME does, as the
// key the user pressed: an IME turns it into VK_PROCESSKEY only inside the
// application, so the hook meets that code only from a program that sends it
// so. What it does see are these keys: from one of them on, the keys may go
// into a composition, or no longer do, and the word the worker tracked may not
// be what the application shows. Whether a composition is open is asked again
// at every attempt.
bool is_ime_key(std::uint32_t vk) {
    return (vk >= 0x15 && vk <= 0x1A) || (vk >= 0x1C && vk <= 0x1F) || vk == VK_PROCESSKEY ||
           (vk >= 0xF0 && vk <= 0xF4);
}

void handle_enter(WorkerState& state) {
    state.word.clear();
    start_typed_line(state.typed_before);
    state.dead_key.reset();
    state.boundary_seen = true;
    state.last_correction.reset();
    state.suppress_next = false;
}

// What a key types in the foreground window's layout: its characters, or
// none; a dead key is kept, to be read with the key after it (the accent and
// its letter, é from ´ and e), so that an accented word is seen whole.
struct TypedCharacters {
    std::array<char32_t, 2> characters{};
    std::size_t count = 0;
    bool dead_key = false; // the key is a dead key, now waiting
};

TypedCharacters translate(WorkerState& state, const DesktopSeam& seam, const KeyEvent& event,
                          WindowId window) {
    KeyboardState keys{};
    if (event.shift) {
        keys[VK_SHIFT] = 0x80;
    }
    if (event.alt_gr) {
        keys[VK_CONTROL] = 0x80;
        keys[VK_LCONTROL] = 0x80;
        keys[VK_MENU] = 0x80;
        keys[VK_RMENU] = 0x80;
    }
    if (event.caps_lock) {
        keys[VK_CAPITAL] = 0x01;
    }
    const KeyboardLayoutId layout = seam_keyboard_layout(seam, window);
    TypedCharacters typed;
    KeyTranslation translation;
    if (state.dead_key) {
        const DeadKeyPress dead = *state.dead_key;
        state.dead_key.reset();
        translation = seam_compose_key(seam, dead, event.vk_code, event.scan_code, keys, layout);
    } else {
        translation = seam_translate_key(seam, event.vk_code, event.scan_code, keys, layout);
        if (translation.result < 0) {
            state.dead_key = DeadKeyPress{event.vk_code, event.scan_code, keys};
            typed.dead_key = true;
            return typed;
        }
    }
    // One character, or an accent and a character that do not combine; a
    // unit that is no printable character (a surrogate half among them)
    // makes the key one without a character.
    if (translation.result < 1 || translation.result > 2) {
        return typed;
    }
    for (int at = 0; at < translation.result; ++at) {
        const char32_t c = translation.units[static_cast<std::size_t>(at)];
        if (!is_printable_unit(c)) {
            return {};
        }
        typed.characters[typed.count++] = c;
    }
    return typed;
}

void handle_typed(WorkerState& state, const DesktopSeam& seam, const TypedCharacters& typed,
                  bool key_pending) {
    if (typed.dead_key) {
        return;
    }
    if (typed.count == 0) {
        reset_word(state);
        return;
    }
    for (std::size_t at = 0; at < typed.count; ++at) {
        handle_character(state, seam, typed.characters[at], key_pending);
    }
}

} // namespace

void handle_key(WorkerState& state, const DesktopSeam& seam, const KeyEvent& event) {
    const bool key_pending = drain_channel(state);

    // The window the key went to when it was typed: by the time the worker
    // gets to it, another may have come to the front.
    const WindowId window = event.foreground;
    if (window != state.last_foreground) {
        state.last_foreground = window;
        reset_word(state);
    }
    if ((event.other_modifier && !event.alt_gr) || is_ime_key(event.vk_code)) {
        reset_word(state);
        return;
    }
    // AltGr types a character on the layouts that have it (ą on the Polish
    // programmers' board, @ and € on the German one); any other key with Ctrl
    // and Alt is a shortcut, which ends the word.
    if (event.alt_gr) {
        handle_typed(state, seam, translate(state, seam, event, window), key_pending);
        return;
    }

    switch (event.vk_code) {
    case VK_BACK:
        handle_backspace(state, seam, key_pending);
        return;
    case VK_RETURN:
        handle_enter(state);
        return;
    case VK_SHIFT:
    case VK_CAPITAL:
    case VK_LSHIFT:
    case VK_RSHIFT:
        return;
    case VK_INSERT:
        // Insert alone switches overtype on or off in applications that have
        // it (Shift+Insert pastes). The application's own state cannot be
        // asked, so the presses are counted in each window.
        if (!event.shift) {
            toggle_overtype(state, window);
        }
        reset_word(state);
        return;
    case VK_PACKET: {
        const char32_t c = event.scan_code & 0xFFFFU;
        if (!is_printable_unit(c)) {
            reset_word(state);
            return;
        }
        handle_character(state, seam, c, key_pending);
        return;
    }
    default:
        break;
    }

    // The engine prices the word's typos on the board of the layout it is typed in.
    follow_keyboard_layout(state, seam, seam_keyboard_layout(seam, window));
    handle_typed(state, seam, translate(state, seam, event, window), key_pending);
}

void handle_character(WorkerState& state, const DesktopSeam& seam, char32_t c, bool key_pending) {
    state.last_correction.reset();
    switch (word_step(!state.word.empty(), c)) {
    case WordStep::Grow:
        unicode::append_utf8(state.word, c);
        return;
    case WordStep::Attempt:
        // With a key already waiting the user has typed on: no attempt.
        if (!key_pending) {
            attempt_correction(state, seam, c);
            return;
        }
        break;
    case WordStep::End:
        break;
    }
    end_word(state, c);
}

} // namespace pellix
