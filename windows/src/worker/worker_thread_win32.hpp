// File: worker/worker_thread_win32.hpp
// The worker thread's body on the real desktop: COM and UI Automation set-up,
// the DesktopSeam filled with Win32 calls, then run_worker.
#pragma once

#include "main/event_channel.hpp"
#include "pellix/engine.hpp"

#include <filesystem>

namespace pellix {

void run_worker_thread(EventReceiver receiver, Engine engine, std::filesystem::path learned_path);

} // namespace pellix
