// The worker thread's state: the engine, the word being typed and what is
// known about its surroundings, the correction that may still be undone, and
// the events already taken from the channel but not yet handled.
#pragma once

#include "input/event_channel.hpp"
#include "pellix/engine.hpp"
#include "worker/desktop_seam.hpp"
#include "worker/learned_jobs.hpp"
#include "worker/typed_before.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellix {

// The correction just typed, and where: an undo goes only to the same place.
struct LastCorrection {
    std::string typed;           // the word as the user typed it, without the ending character
    std::string replacement;     // what the engine returned, without the ending character
    char32_t separator = U' ';   // the ending character, typed again after the replacement
    WindowId element_window = 0; // the window the corrected element named; 0 when none
    std::vector<std::int32_t> runtime_id; // the corrected element's; empty when it gave none
    std::string process_name;             // of the corrected element
    bool text_read = false;               // the text before the caret could be read
    std::uint64_t made_at_ms = 0;         // seam_now_ms when it was typed
};

struct WorkerState {
    Engine engine;
    std::filesystem::path learned_path;
    EventReceiver receiver;
    std::deque<KeyEvent> lookahead{};
    // A dead key typed inside or before the word, waiting for the key it accents.
    std::optional<DeadKeyPress> dead_key{};
    std::string word{};         // UTF-8, exactly as typed
    bool boundary_seen = false; // the worker saw what came right before `word`
    bool suppress_next = false; // set by an undo: the next word end makes no attempt
    bool paused = false;
    WindowId last_foreground = 0; // the foreground when the last key was typed: the word's window
    // Keys reached the application unheard since the word began: what is on
    // the screen is not the word.
    bool keys_missed = false;
    // What was typed in front of `word` since a word start the worker saw:
    // the context where the field's text cannot be read.
    TypedBefore typed_before{};
    std::optional<LastCorrection> last_correction{};
    // Windows where Insert has been pressed an odd number of times: typing
    // there may overwrite the text after the caret.
    std::vector<WindowId> overtype_windows{};
    std::vector<std::string> user_apps{}; // sorted: the user's applications to leave alone
    // The keyboard layout (HKL value) whose board the engine has, 0 before
    // the first key; the boards of the layouts met, the oldest first.
    KeyboardLayoutId followed_layout = 0;
    std::vector<std::pair<KeyboardLayoutId, StandardBoard>> layout_boards{};
    LearnedWork learned{}; // changes to the learned words still being made
};

// The engine and the learned-words file, for the learned-word jobs.
inline LearnedTarget learned_target(WorkerState& state, const DesktopSeam& seam) {
    return {state.engine, state.learned_path, seam};
}

WorkerState make_worker_state(EventReceiver receiver, Engine engine,
                              std::filesystem::path learned_path);

// Forget the word and everything known about it (click, pause, new window, ...).
void reset_word(WorkerState& state);

// The word ended with `c`, and the field shows `shown` (the word as typed,
// or the fix typed over it) before it.
void end_word(WorkerState& state, char32_t c, std::string_view shown);
// The word ended with `c` and shows as typed.
inline void end_word(WorkerState& state, char32_t c) {
    end_word(state, c, state.word);
}

// Insert pressed in `window`: overtype there turns on, or off again. At most
// OVERTYPE_WINDOW_LIMIT windows are kept, the oldest forgotten first.
inline constexpr std::size_t OVERTYPE_WINDOW_LIMIT = 32;
void toggle_overtype(WorkerState& state, WindowId window);
bool overtype_on(const WorkerState& state, WindowId window);

// Keys went by unheard: the word is forgotten, and the one in progress is not
// corrected; the next word after a separator is.
void missed_keys(WorkerState& state);

// Moves every event waiting in the channel to the back of `lookahead`; true
// when `lookahead` then holds a Key event.
bool drain_channel(WorkerState& state);

// Whether the user has moved on from the word since its last key: a key, a
// click or word of keys that went by unheard is waiting (drained into
// `lookahead`), or another window is in the foreground. Typing over the word is then unsafe: the
// focus may no longer be where the word was typed.
bool moved_on(WorkerState& state, const DesktopSeam& seam);

// The last check before typing into the focused element: the user has not moved
// on, and when the element named its window, the keyboard focus is still in it.
bool safe_to_type(WorkerState& state, const DesktopSeam& seam, WindowId element_window);

} // namespace pellix
