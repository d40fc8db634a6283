// Undoing the correction just made when the user presses Backspace at once:
// the typed word comes back, the count goes down, and unless only letter case
// changed the word is learned, in the engine and in the learned-words file.
// The undo types where the focus is now, so it is checked as a fix is: the
// focused element is asked again, and must be the corrected one, still open
// to typing, with the caret right behind the fix.
#pragma once

#include "context/focus_context.hpp"
#include "worker/desktop_seam.hpp"
#include "worker/worker_state.hpp"

#include <cstdint>

namespace pellix {

// Past this long after the fix, a Backspace is an ordinary one: the user has
// moved on, and the application may have too.
inline constexpr std::uint64_t UNDO_LIMIT_MS = 5000;

enum class UndoTarget : std::uint8_t {
    Holds,  // the corrected element, still open to typing, the caret behind the fix
    NotYet, // the element's text does not show the fix (yet), or was lost to this read: read again
    Fails,  // another element, or one that may not be typed into
};

// What the focused element, as a query reads it at the Backspace, says of the
// place the correction was typed into: it must not be blocked, and must be in
// the same process and window, with the same runtime id, the caret right
// behind the fix where text can be read (where no ids are given, that is all
// that tells the place), and without an IME composition on the blind path.
UndoTarget undo_target(const LastCorrection& correction, const std::optional<FocusContext>& focus);

// `correction` has already been taken out of `state`. The user's Backspace has
// removed the separator, so only the replacement is left to erase. Returns
// false when the time limit has passed or the focused element does not hold
// as undo_target says, within CONTEXT_TRIES reads (nothing is typed), when the user typed on before
// the undo could be typed (nothing changes), or the system did not insert all of the input (nothing
// changes but the screen); the caller then treats the Backspace as an ordinary one.
bool undo_last_correction(WorkerState& state, const DesktopSeam& seam,
                          const LastCorrection& correction);

} // namespace pellix
