#include "worker/undo.hpp"

#include "pellix/unicode.hpp"
#include "worker/correction_attempt.hpp"
#include "worker/correction_output.hpp"

#include <string>
#include <string_view>

namespace pellix {

UndoTarget undo_target(const LastCorrection& correction, const std::optional<FocusContext>& focus) {
    // Not the corrected element, one closed to typing, or one with an IME
    // composition open, which the undo's keys would go into.
    if (!focus || focus->blocked || focus->composition_open ||
        focus->process_name != correction.process_name ||
        focus->element_window != correction.element_window ||
        focus->runtime_id != correction.runtime_id) {
        return UndoTarget::Fails;
    }
    if (!focus->text_before_caret) {
        // The same element, whose text could be read at the fix: a read can
        // be lost to the user's Backspace landing between the caret's read
        // and the text's, so it is read again; one that never comes back is
        // not typed into.
        return !correction.text_read ? UndoTarget::Holds : UndoTarget::NotYet;
    }
    // The application may not have taken the fix in yet, or may have taken
    // it but not yet the user's Backspace.
    const std::string_view text = *focus->text_before_caret;
    std::string with_separator = correction.replacement;
    unicode::append_utf8(with_separator, correction.separator);
    return text.ends_with(correction.replacement) || text.ends_with(with_separator)
               ? UndoTarget::Holds
               : UndoTarget::NotYet;
}

namespace {

bool target_holds(WorkerState& state, const DesktopSeam& seam, const LastCorrection& correction) {
    for (int attempt = 0; attempt < CONTEXT_TRIES; ++attempt) {
        if (attempt > 0) {
            seam_sleep_before_retry(seam);
            if (moved_on(state, seam)) {
                return false;
            }
        }
        switch (undo_target(correction, seam_query_focus(seam))) {
        case UndoTarget::Holds:
            return true;
        case UndoTarget::Fails:
            return false;
        case UndoTarget::NotYet:
            break;
        }
    }
    return false;
}

} // namespace

bool undo_last_correction(WorkerState& state, const DesktopSeam& seam,
                          const LastCorrection& correction) {
    if (seam_now_ms(seam) - correction.made_at_ms > UNDO_LIMIT_MS ||
        !target_holds(state, seam, correction)) {
        return false;
    }
    const std::size_t erase_count = unicode::count_code_points(correction.replacement);
    const SendOutcome outcome = send_replacement(seam, erase_count, correction.typed, [&] {
        return !safe_to_type(state, seam, correction.element_window);
    });
    if (outcome != SendOutcome::Typed) {
        if (outcome == SendOutcome::NotTyped) {
            // Part of the undo may have reached the field.
            forget_typed(state.typed_before);
        }
        return false;
    }
    update_fix_count(seam, FixCountDirection::Down);
    seam_withdraw_fix(seam, correction.typed, correction.replacement);

    std::string lowered = unicode::to_lower(correction.typed);
    if (lowered != unicode::to_lower(correction.replacement)) {
        learn_by_undo(state.learned, learned_target(state, seam), lowered);
    }

    std::string shown = correction.replacement;
    unicode::append_utf8(shown, correction.separator);
    take_back_typed(state.typed_before, shown);
    state.word = correction.typed;
    state.boundary_seen = true;
    state.suppress_next = true;
    return true;
}

} // namespace pellix
