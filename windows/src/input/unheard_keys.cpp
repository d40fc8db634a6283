#include "input/unheard_keys.hpp"

#include "input/input_codes.hpp"

#include <algorithm>

namespace pellix {

namespace {

constexpr std::uint32_t NO_KEY = 0xFF;

bool older_than_grace(const QueuedKey& key, std::uint64_t now_ms) {
    return now_ms - key.at_ms > UNHEARD_GRACE_MS;
}

void push(std::deque<QueuedKey>& queue, std::uint32_t vk, std::uint64_t now_ms) {
    if (queue.size() >= UNHEARD_QUEUE_LIMIT) {
        queue.pop_front();
    }
    queue.push_back({vk, now_ms});
}

// A raw key left over: unheard, unless the hook heard the same key within the
// grace time around it (the copy of a key held back and sent again).
bool went_unheard(const UnheardKeys& keys, const QueuedKey& raw) {
    return std::none_of(keys.matched.begin(), keys.matched.end(), [&raw](const QueuedKey& key) {
        const std::uint64_t apart =
            key.at_ms > raw.at_ms ? key.at_ms - raw.at_ms : raw.at_ms - key.at_ms;
        return key.vk == raw.vk && apart <= UNHEARD_GRACE_MS;
    });
}

// Queues a raw key; true when the oldest had to make room and went unheard.
bool push_raw(UnheardKeys& keys, std::uint32_t vk, std::uint64_t now_ms) {
    bool unheard = false;
    if (keys.raw.size() >= UNHEARD_QUEUE_LIMIT) {
        unheard = went_unheard(keys, keys.raw.front());
        keys.raw.pop_front();
    }
    keys.raw.push_back({vk, now_ms});
    return unheard;
}

bool any_unheard(const UnheardKeys& keys, std::deque<QueuedKey>::const_iterator first,
                 std::deque<QueuedKey>::const_iterator last) {
    return std::any_of(first, last,
                       [&keys](const QueuedKey& raw) { return went_unheard(keys, raw); });
}

// Matches the queues' fronts while they agree. Raw keys that the hook's next
// key goes past went by unheard; a hook key that raw input has not matched
// within the grace time never will be (raw input may leave some out), and a
// raw key that no hook key has come for within it went by unheard too.
bool line_up(UnheardKeys& keys, std::uint64_t now_ms) {
    bool unheard = false;
    while (!keys.heard.empty()) {
        const std::uint32_t vk = keys.heard.front().vk;
        const auto match = std::find_if(keys.raw.begin(), keys.raw.end(),
                                        [vk](const QueuedKey& raw) { return raw.vk == vk; });
        if (match != keys.raw.end()) {
            unheard = any_unheard(keys, keys.raw.begin(), match) || unheard;
            keys.raw.erase(keys.raw.begin(), match + 1);
            push(keys.matched, vk, keys.heard.front().at_ms);
            keys.heard.pop_front();
        } else if (older_than_grace(keys.heard.front(), now_ms)) {
            keys.heard.pop_front();
        } else {
            break; // its raw key may still come
        }
    }
    while (!keys.raw.empty() && older_than_grace(keys.raw.front(), now_ms)) {
        unheard = went_unheard(keys, keys.raw.front()) || unheard;
        keys.raw.pop_front();
    }
    return unheard;
}

} // namespace

std::uint32_t comparable_vk(std::uint32_t vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    case NO_KEY:
        return 0;
    default:
        return vk;
    }
}

bool raw_key_down(UnheardKeys& keys, std::uint32_t vk, std::uint64_t now_ms) {
    bool unheard = false;
    if (const std::uint32_t key = comparable_vk(vk); key != 0) {
        unheard = push_raw(keys, key, now_ms);
    }
    return line_up(keys, now_ms) || unheard;
}

bool hook_heard_key(UnheardKeys& keys, std::uint32_t vk, std::uint64_t now_ms) {
    if (const std::uint32_t key = comparable_vk(vk); key != 0) {
        push(keys.heard, key, now_ms);
    }
    return line_up(keys, now_ms);
}

} // namespace pellix
