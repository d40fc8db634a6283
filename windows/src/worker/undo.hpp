// Undoing the correction just made when the user presses Backspace at once:
// the typed word comes back, the count goes down, and unless only letter case
// changed the word is learned, in the engine and in the learned-words file.
#pragma once

#include "worker/desktop_seam.hpp"
#include "worker/worker_state.hpp"

namespace pellix {

// `correction` has already been taken out of `state`. The user's Backspace has
// removed the separator, so only the replacement is left to erase. Returns
// false when the user typed on before the undo could be typed (nothing
// changes), or the system did not insert all of the input (nothing changes
// but the screen); the caller then treats the Backspace as an ordinary one.
bool undo_last_correction(WorkerState& state, const DesktopSeam& seam,
                          const LastCorrection& correction);

} // namespace pellix
