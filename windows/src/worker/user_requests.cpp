#include "worker/user_requests.hpp"

#include <algorithm>
#include <span>

namespace pellix {

void handle_request(WorkerState& state, const DesktopSeam& seam, const WorkerRequest& request) {
    const std::span<const std::string> items = request.items;
    switch (request.kind) {
    case WorkerRequestKind::LearnWords:
        for (const std::string& word : items) {
            learn_word(state.engine, word);
        }
        seam_edit_learned_file(seam, state.learned_path, items, {});
        break;
    case WorkerRequestKind::UnlearnWords:
        for (const std::string& word : items) {
            unlearn_word(state.engine, word);
        }
        seam_edit_learned_file(seam, state.learned_path, {}, items);
        break;
    case WorkerRequestKind::SetUserApps:
        state.user_apps = request.items;
        std::sort(state.user_apps.begin(), state.user_apps.end());
        break;
    }
}

} // namespace pellix
