// The worker thread's body on the real desktop: COM and UI Automation set-up,
// the DesktopSeam filled with Win32 calls, then run_worker.
#pragma once

#include "input/event_channel.hpp"
#include "pellix/engine.hpp"
#include "worker/desktop_seam.hpp"

#include <cstddef>
#include <filesystem>
#include <span>

namespace pellix {

void run_worker_thread(EventReceiver receiver, Engine engine, std::filesystem::path learned_path);

// The seam's send_input: the records as one SendInput call; returns how many
// the system inserted.
std::size_t send_keyboard_inputs(std::span<const KeyboardInput> inputs);

} // namespace pellix
