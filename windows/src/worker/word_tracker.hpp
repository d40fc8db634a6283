// Turning one Key event into a change of the word being typed: modifiers,
// Backspace, Enter, the key's character in the foreground window's keyboard
// layout, and what that character does to the word.
#pragma once

#include "input/key_event.hpp"
#include "worker/desktop_seam.hpp"
#include "worker/worker_state.hpp"

namespace pellix {

void handle_key(WorkerState& state, const DesktopSeam& seam, const KeyEvent& event);

// `key_pending`: a further Key event is already waiting, so a separator must
// not start a correction attempt.
void handle_character(WorkerState& state, const DesktopSeam& seam, char32_t c, bool key_pending);

} // namespace pellix
