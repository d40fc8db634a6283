// The attempt to correct the word just ended by a separator: the engine's
// pre-check, up to four reads of the focused element, the fix in context and
// the typing over, given up as soon as the user has typed on.
#pragma once

#include "worker/desktop_seam.hpp"
#include "worker/worker_state.hpp"

namespace pellix {

// How often the focused element is read for one word, with a pause before each
// read after the first.
inline constexpr int CONTEXT_TRIES = 4;

// The separator `c` has already reached the application; a correction replaces
// the word and the separator together. Always ends the word.
void attempt_correction(WorkerState& state, const DesktopSeam& seam, char32_t c);

} // namespace pellix
