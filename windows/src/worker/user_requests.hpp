// Carrying out what the user changed in the lists of what Pellix leaves
// alone: words learned and unlearned in the engine and the learned-words
// file, the user's own list of applications for the context filter, and the
// other languages whose words the engine leaves as typed.
#pragma once

#include "input/worker_request.hpp"
#include "worker/desktop_seam.hpp"
#include "worker/worker_state.hpp"

namespace pellix {

void handle_request(WorkerState& state, const DesktopSeam& seam, WorkerRequest request);

} // namespace pellix
