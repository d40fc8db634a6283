#include "install/start_action.hpp"

namespace pellix {

StartAction start_action(const StartOptions& options,
                         const std::function<std::optional<bool>()>& running_is_installed) {
    if (options.uninstall) {
        return StartAction::Uninstall;
    }
    if (options.portable) {
        return StartAction::Continue;
    }
    // An executable that cannot name itself cannot copy itself: run from here.
    const std::optional<bool> installed = running_is_installed();
    if (!installed || *installed) {
        return StartAction::Continue;
    }
    return StartAction::Install;
}

} // namespace pellix
