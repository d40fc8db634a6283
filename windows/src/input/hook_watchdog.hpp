// Windows removes a low-level hook that once took longer than its time-out,
// without a word: the program would then never see a key again. The hooks'
// thread therefore looks every half second at when input last went by and
// when each hook was last called. The keyboard hook is judged by keyboard
// input alone, from the raw keyboard input the program registers for keyboard
// detection (its WM_INPUT messages carry the time the keys were typed), so
// that moving the mouse never hides a dead keyboard hook. The latest input of
// any kind (GetLastInputInfo) newer than every call of either hook and every
// raw key tells of a dead mouse hook, or of both hooks where there is no raw
// input.
#pragma once

#include <cstdint>
#include <optional>

namespace pellix {

inline constexpr std::uint32_t HOOK_SILENCE_LIMIT_MS = 2000;
inline constexpr std::uint32_t HOOK_WATCH_PERIOD_MS = 500;

// All in GetTickCount milliseconds, which wrap after 49.7 days.
struct InputTimes {
    std::uint32_t last_input_ms = 0;                // any input: GetLastInputInfo
    std::optional<std::uint32_t> last_raw_key_ms{}; // nothing before the first raw key
    std::uint32_t last_keyboard_hook_ms = 0;        // the latest call of the keyboard hook
    std::uint32_t last_mouse_hook_ms = 0;           // and of the mouse hook
};

// True when keys went by that the keyboard hook was not called for, or input
// that neither hook nor raw input heard of, for longer than the limit.
bool hooks_missed_input(const InputTimes& times);

} // namespace pellix
