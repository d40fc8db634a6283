// File: worker/worker_thread_win32.cpp
// Placeholder until the real seam is built: tracks words, never corrects.
#include "worker/worker_thread_win32.hpp"

#include "worker/worker_loop.hpp"

#include <utility>

namespace pellix {

void run_worker_thread(EventReceiver receiver, Engine engine, std::filesystem::path learned_path) {
    const DesktopSeam seam{};
    run_worker(std::move(receiver), std::move(engine), std::move(learned_path), seam);
}

} // namespace pellix
