// File: main/hook_watchdog.hpp
// Windows removes a low-level hook that once took longer than its time-out,
// without a word: the program would then never see a key again. The hooks'
// thread therefore compares, every half second, the time of the latest input
// the system has seen (GetLastInputInfo) with the time of the latest call of
// either hook; input that no hook has heard of for a while means they are gone.
#pragma once

#include <cstdint>

namespace pellix {

inline constexpr std::uint32_t HOOK_SILENCE_LIMIT_MS = 2000;
inline constexpr std::uint32_t HOOK_WATCH_PERIOD_MS = 500;

// Both in GetTickCount milliseconds, which wrap after 49.7 days. True when the
// latest input is newer than the latest hook call by more than the limit.
// Either hook's call counts: the keyboard hook alone is silent while the user
// only uses the mouse, and re-installing then would gain nothing.
bool hooks_missed_input(std::uint32_t last_input_ms, std::uint32_t last_hook_call_ms);

} // namespace pellix
