#include "worker/undo.hpp"

#include "pellix/unicode.hpp"
#include "worker/correction_output.hpp"

#include <string>

namespace pellix {

bool undo_last_correction(WorkerState& state, const DesktopSeam& seam,
                          const LastCorrection& correction) {
    const std::size_t erase_count = unicode::count_code_points(correction.replacement);
    if (send_replacement(seam, erase_count, correction.typed, [&] {
            return !safe_to_type(state, seam, correction.element_window);
        }) != SendOutcome::Typed) {
        return false;
    }
    update_fix_count(seam, FixCountDirection::Down);
    seam_withdraw_fix(seam, correction.typed, correction.replacement);

    std::string lowered = unicode::to_lower(correction.typed);
    if (lowered != unicode::to_lower(correction.replacement)) {
        learn_word(state.engine, correction.typed);
        seam_append_learned_word(seam, state.learned_path, lowered);
    }

    state.word = correction.typed;
    state.boundary_seen = true;
    state.suppress_next = true;
    return true;
}

} // namespace pellix
