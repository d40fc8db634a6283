#include "worker/worker_loop.hpp"

#include "worker/layout_board.hpp"
#include "worker/user_requests.hpp"
#include "worker/word_tracker.hpp"

#include <optional>
#include <utility>

namespace pellix {

KeyEvent next_event(WorkerState& state) {
    if (!state.lookahead.empty()) {
        const KeyEvent event = state.lookahead.front();
        state.lookahead.pop_front();
        return event;
    }
    return receive(state.receiver).value_or(quit_event());
}

bool handle_event(WorkerState& state, const DesktopSeam& seam, const KeyEvent& event) {
    switch (event.kind) {
    case KeyEventKind::Key:
        handle_key(state, seam, event);
        return true;
    case KeyEventKind::Click:
        reset_word(state);
        return true;
    case KeyEventKind::Missed:
        missed_keys(state);
        return true;
    case KeyEventKind::Layout:
        set_layout(state.engine, event.layout);
        return true;
    case KeyEventKind::Spelling:
        set_spelling(state.engine, event.spelling);
        return true;
    case KeyEventKind::Pause:
        state.paused = event.paused;
        reset_word(state);
        return true;
    case KeyEventKind::Request:
        // Nothing about the word changes: the user may be typing in another
        // window while the list changes.
        if (std::optional<WorkerRequest> request = take_request(state.receiver)) {
            handle_request(state, seam, std::move(*request));
        }
        return true;
    case KeyEventKind::Listening:
        seam_announce_listening(seam);
        return true;
    case KeyEventKind::Quit:
        return false;
    }
    // An unknown kind (a corrupted record) is ignored rather than trusted.
    return true;
}

bool step_worker(WorkerState& state, const DesktopSeam& seam) {
    if (learned_work_pending(state.learned) && state.lookahead.empty()) {
        const TryReceiveResult next = try_receive(state.receiver);
        if (next.status == TryReceiveStatus::Empty) {
            do_learned_slice(state.learned, learned_target(state, seam));
            return true;
        }
        if (next.status == TryReceiveStatus::Event) {
            state.lookahead.push_back(next.event);
        }
    }
    return handle_event(state, seam, next_event(state));
}

void run_worker(EventReceiver receiver, Engine engine, std::filesystem::path learned_path,
                const DesktopSeam& seam) {
    WorkerState state =
        make_worker_state(std::move(receiver), std::move(engine), std::move(learned_path));
    // The tray names the board before the first key: that of the window in front.
    follow_keyboard_layout(state, seam, seam_keyboard_layout(seam, seam_foreground_window(seam)));
    while (step_worker(state, seam)) {
    }
    // What the user changed is saved before the thread ends.
    finish_learned_work(state.learned, learned_target(state, seam));
}

} // namespace pellix
