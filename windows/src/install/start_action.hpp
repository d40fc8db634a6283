// What an invocation of Pellix.exe does before normal start-up: uninstall,
// install, or go on where it is.
#pragma once

#include "install/start_options.hpp"

#include <functional>
#include <optional>

namespace pellix {

enum class StartAction {
    Continue,  // portable, or the installed copy: normal start-up
    Install,   // copy into the install folder, start the copy, exit
    Uninstall, // remove everything, exit
};

// `running_is_installed` answers whether the running executable is the
// installed copy, or nothing when its path cannot be determined; it is only
// asked when the switches leave the choice open.
StartAction start_action(const StartOptions& options,
                         const std::function<std::optional<bool>()>& running_is_installed);

} // namespace pellix
