/*
 * Applies one request to the worker's state, on the worker's thread between key events.
 */
#include "worker/user_requests.hpp"

#include "pellix/languages.hpp"

#include <algorithm>
#include <utility>

namespace pellix {

void handle_request(WorkerState& state, const DesktopSeam& seam, WorkerRequest request) {
    switch (request.kind) {
    case WorkerRequestKind::LearnWords:
    case WorkerRequestKind::UnlearnWords:
        // Only queued here: step_worker does the work in slices while no event waits, so a long
        // list does not hold up typing.
        queue_learned_job(state.learned, learned_target(state, seam),
                          request.kind == WorkerRequestKind::LearnWords, std::move(request.items));
        break;
    case WorkerRequestKind::SetUserApps:
        state.user_apps = std::move(request.items);
        // WorkerState keeps this list sorted; duplicates stay in.
        std::sort(state.user_apps.begin(), state.user_apps.end());
        break;
    case WorkerRequestKind::SetLanguages:
        set_languages(state.engine, request.languages);
        break;
    }
}

} // namespace pellix
