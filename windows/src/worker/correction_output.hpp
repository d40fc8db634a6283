// File: worker/correction_output.hpp
// Typing over a word: Backspace presses, then the new text as Unicode
// keystrokes, all tagged with SELF_INPUT_MARKER and sent in one batch; and the
// count of corrections in effect, saved on every change.
#pragma once

#include "worker/desktop_seam.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace pellix {

// erase_count Backspace press/release pairs, then a press/release pair per
// UTF-16 unit of `text` (two for a character above U+FFFF).
std::vector<KeyboardInput> replacement_inputs(std::size_t erase_count, std::string_view text);

// Sends replacement_inputs in one call; true only when every record was inserted.
bool send_replacement(const DesktopSeam& seam, std::size_t erase_count, std::string_view text);

enum class FixCountDirection : bool { Down = false, Up = true };

// Moves fix_count one step (never below 0) and saves the new value.
void update_fix_count(const DesktopSeam& seam, FixCountDirection direction);

} // namespace pellix
