#include "input/hook_watchdog.hpp"

namespace pellix {

namespace {

// Whether `later` is newer than `earlier` by more than the limit. The
// difference is taken as a signed span: a hook call after the input (the
// usual case, since the hook runs once the input is taken) is negative.
bool over_the_limit(std::uint32_t later, std::uint32_t earlier) {
    const auto ahead = static_cast<std::int32_t>(later - earlier);
    return ahead > static_cast<std::int32_t>(HOOK_SILENCE_LIMIT_MS);
}

} // namespace

bool hooks_missed_input(const InputTimes& times) {
    if (times.last_raw_key_ms &&
        over_the_limit(*times.last_raw_key_ms, times.last_keyboard_hook_ms)) {
        return true;
    }
    return over_the_limit(times.last_input_ms, times.last_keyboard_hook_ms) &&
           over_the_limit(times.last_input_ms, times.last_mouse_hook_ms) &&
           (!times.last_raw_key_ms || over_the_limit(times.last_input_ms, *times.last_raw_key_ms));
}

} // namespace pellix
