// The process-wide slot holding the one sending end of the event channel, and
// send_event, which every producer (hooks, keyboard detection, shutdown) uses.
// The slot is filled once at start-up and never emptied; readers test it with
// an acquire load and never lock.
#pragma once

#include "input/event_channel.hpp"

#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>

namespace pellix {

struct EventSenderSlot {
    enum State : std::uint8_t { EMPTY = 0, FILLING = 1, FILLED = 2 };
    std::atomic<std::uint8_t> state{EMPTY};
    std::optional<EventSender> sender;
};

// Fills an empty slot; false, leaving the slot as it was, when it was already filled.
bool fill_event_sender(EventSenderSlot& slot, EventSender sender);

// Sends on the slot's sender if it is filled; otherwise, or if the receiver is
// gone, the event is dropped.
void send_event(const EventSenderSlot& slot, KeyEvent event);

// The same for a request and its Request event.
void send_request(const EventSenderSlot& slot, WorkerRequest request);

// The program's slot.
extern EventSenderSlot event_sender;

inline bool fill_event_sender(EventSender sender) {
    return fill_event_sender(event_sender, std::move(sender));
}
inline void send_event(KeyEvent event) {
    send_event(event_sender, event);
}
inline void send_request(WorkerRequest request) {
    send_request(event_sender, std::move(request));
}

} // namespace pellix
