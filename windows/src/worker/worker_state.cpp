/*
 * Keeps the word in progress and what is known around it in step as events arrive. reset_word
 * drops it all, while end_word hands the finished word to typed_before as context for the next.
 * drain_channel only moves events into lookahead, from which next_event takes them in order, so
 * looking ahead loses none; moved_on and safe_to_type build on it.
 */
#include "worker/worker_state.hpp"

#include "pellix/unicode.hpp"
#include "pellix/word_characters.hpp"

#include <algorithm>
#include <utility>

namespace pellix {

WorkerState make_worker_state(EventReceiver receiver, Engine engine,
                              std::filesystem::path learned_path) {
    return WorkerState{.engine = std::move(engine),
                       .learned_path = std::move(learned_path),
                       .receiver = std::move(receiver)};
}

void reset_word(WorkerState& state) {
    state.word.clear();
    forget_typed(state.typed_before);
    state.dead_key.reset();
    state.keys_missed = false;
    state.boundary_seen = false;
    state.last_correction.reset();
    state.suppress_next = false;
}

void toggle_overtype(WorkerState& state, WindowId window) {
    std::vector<WindowId>& windows = state.overtype_windows;
    if (const auto found = std::find(windows.begin(), windows.end(), window);
        found != windows.end()) {
        // Being in the list is the state itself: a second press removes the window, a third adds
        // it again.
        windows.erase(found);
        return;
    }
    // A 33rd window pushes out the one added first, which then counts as overtype off.
    if (windows.size() >= OVERTYPE_WINDOW_LIMIT) {
        windows.erase(windows.begin());
    }
    windows.push_back(window);
}

bool overtype_on(const WorkerState& state, WindowId window) {
    return std::find(state.overtype_windows.begin(), state.overtype_windows.end(), window) !=
           state.overtype_windows.end();
}

void missed_keys(WorkerState& state) {
    reset_word(state);
    // Set after the reset, which clears this flag.
    state.keys_missed = true;
}

void end_word(WorkerState& state, char32_t c, std::string_view shown) {
    // A word right after a joining character (report.txt, jsmith@example) is
    // part of a name: without the text before it, only its start says so.
    state.boundary_seen = !unicode::is_alphanumeric(c) && !joins_name_parts(c);
    // Copied before the word is cleared below: `shown` may be a view of state.word itself, as in
    // the two-argument end_word.
    std::string ended(shown);
    unicode::append_utf8(ended, c);
    add_typed(state.typed_before, ended, state.boundary_seen);
    state.word.clear();
    state.keys_missed = false;
    state.suppress_next = false;
}

bool drain_channel(WorkerState& state) {
    for (;;) {
        const TryReceiveResult next = try_receive(state.receiver);
        if (next.status != TryReceiveStatus::Event) {
            break;
        }
        state.lookahead.push_back(next.event);
    }
    // Looks through all of lookahead, so a key drained by an earlier call still counts.
    return std::any_of(state.lookahead.begin(), state.lookahead.end(),
                       [](const KeyEvent& event) { return event.kind == KeyEventKind::Key; });
}

bool moved_on(WorkerState& state, const DesktopSeam& seam) {
    // The result is not used, as it tells of keys alone: a click or Missed counts here too, while
    // a waiting Layout or Request does not.
    drain_channel(state);
    const bool input_waiting =
        std::any_of(state.lookahead.begin(), state.lookahead.end(), [](const KeyEvent& event) {
            return event.kind == KeyEventKind::Key || event.kind == KeyEventKind::Click ||
                   event.kind == KeyEventKind::Missed;
        });
    return input_waiting || seam_foreground_window(seam) != state.last_foreground;
}

bool safe_to_type(WorkerState& state, const DesktopSeam& seam, WindowId element_window) {
    if (moved_on(state, seam)) {
        return false;
    }
    // Many applications (browsers among them) keep their text in a window that
    // is not the element's own and name none: then only the foreground counts.
    return element_window == 0 || seam_focus_within(seam, element_window);
}

} // namespace pellix
