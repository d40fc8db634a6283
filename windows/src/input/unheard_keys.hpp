// Keys that reached the applications without passing the keyboard hook: the
// system skips a hook that was slow to answer, and another program's hook may
// keep keys from it. Raw keyboard input hears every key-down whatever the
// hooks do, so its keys are lined up with the hook's, in order, by virtual
// key; a raw key that the hook's keys go past unmatched, or that the hook has
// not heard of within UNHEARD_GRACE_MS, went by unheard. Unless the hook heard
// that key a moment before: a program that holds keys back and sends them
// again (a remapper, Wine's input stand-in) shows raw input each key twice. Owned by the thread
// that takes the raw input; the hook's keys come to it as messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace pellix {

inline constexpr std::uint64_t UNHEARD_GRACE_MS = 1000;
// Posted by the hook to the window that takes the raw input: a key-down it
// heard, its virtual key in wParam (WM_APP + 4).
inline constexpr std::uint32_t HEARD_KEY_MESSAGE = 0x8004;
// A queue never holds more than this many keys. The window's thread takes
// posted messages before input ones, so after it was held up (a file dialog
// of its own opening) every key the hook heard meanwhile comes before the
// first of their raw keys: a queue must hold such a burst whole. The oldest
// key of a full queue makes room: a raw one went by unheard, unless heard a
// moment before; a heard one is forgotten.
inline constexpr std::size_t UNHEARD_QUEUE_LIMIT = 1024;

struct QueuedKey {
    std::uint32_t vk = 0;
    std::uint64_t at_ms = 0;
};

struct UnheardKeys {
    std::deque<QueuedKey> raw;     // raw key-downs not yet matched with the hook's
    std::deque<QueuedKey> heard;   // the hook's key-downs not yet matched with raw ones
    std::deque<QueuedKey> matched; // the keys matched last, when they were heard
};

// The left and right variants of Shift, Ctrl and Alt as their common key (raw
// input names the common key, the hook the side); 0 for a key that stands for
// no key (0xFF, which raw input gives for parts of some key sequences).
std::uint32_t comparable_vk(std::uint32_t vk);

// A key-down from raw input, or one the hook heard, at `now_ms` (a steady
// clock). Each lines the queues up and returns whether keys went by unheard.
bool raw_key_down(UnheardKeys& keys, std::uint32_t vk, std::uint64_t now_ms);
bool hook_heard_key(UnheardKeys& keys, std::uint32_t vk, std::uint64_t now_ms);

} // namespace pellix
