// The worker thread: takes events in channel order (looking ahead where a
// decision needs to know whether the user has typed on) and handles each.
#pragma once

#include "input/event_channel.hpp"
#include "input/key_event.hpp"
#include "pellix/engine.hpp"
#include "worker/desktop_seam.hpp"
#include "worker/worker_state.hpp"

#include <filesystem>
#include <optional>

namespace pellix {

// The next event to handle: the oldest looked-ahead one, else the next from
// the channel (waiting for it). A disconnected channel gives a Quit event.
KeyEvent next_event(WorkerState& state);

// Handles one event; false once it was Quit.
bool handle_event(WorkerState& state, const DesktopSeam& seam, const KeyEvent& event);

// One step of the thread: the next event, or, while a learned-word job is
// unfinished and no event waits, one slice of it; false once Quit was handled.
bool step_worker(WorkerState& state, const DesktopSeam& seam);

// The thread's body; returns after Quit or when every sender is gone. The
// desktop set-up the seam needs (COM, UI Automation) is the caller's, on the
// same thread.
void run_worker(EventReceiver receiver, Engine engine, std::filesystem::path learned_path,
                const DesktopSeam& seam);

} // namespace pellix
