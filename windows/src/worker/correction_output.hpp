// Typing over a word: Backspace presses, then the new text as Unicode
// keystrokes, all tagged with SELF_INPUT_MARKER and sent in one batch that
// the keyboard hook holds back if a key of the user's overtakes it; and the
// count of corrections in effect, saved on every change.
#pragma once

#include "worker/desktop_seam.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pellix {

// erase_count Backspace press/release pairs, then a press/release pair per
// UTF-16 unit of `text` (two for a character above U+FFFF).
std::vector<KeyboardInput> replacement_inputs(std::size_t erase_count, std::string_view text);

// The steady clock the gate and the undo's time limit go by, in milliseconds.
std::uint64_t steady_now_ms();

enum class SendOutcome : std::uint8_t {
    Typed,    // the whole batch reached the application
    TypedOn,  // the user typed on first: nothing was sent, or the hook dropped all of it
    NotTyped, // the system inserted only part of it, or the hook saw only part of it
};

// Sends replacement_inputs in one call through self_input_gate. `typed_on` is
// the last look for keys typed on, taken once the gate is open: when it finds
// one, nothing is sent.
SendOutcome send_replacement(const DesktopSeam& seam, std::size_t erase_count,
                             std::string_view text, const std::function<bool()>& typed_on);

enum class FixCountDirection : bool { Down = false, Up = true };

// Moves fix_count one step (never below 0) and saves the new value.
void update_fix_count(const DesktopSeam& seam, FixCountDirection direction);

} // namespace pellix
