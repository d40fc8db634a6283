// File: main/hook_watchdog.cpp
#include "input/hook_watchdog.hpp"

namespace pellix {

bool hooks_missed_input(std::uint32_t last_input_ms, std::uint32_t last_hook_call_ms) {
    // The difference as a signed span: a hook call after the input (the usual
    // case, since the hook runs once the input is taken) is negative.
    const auto ahead = static_cast<std::int32_t>(last_input_ms - last_hook_call_ms);
    return ahead > static_cast<std::int32_t>(HOOK_SILENCE_LIMIT_MS);
}

} // namespace pellix
