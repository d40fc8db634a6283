/*
 * Hands one sending end to several producers: whoever wins the exchange from EMPTY builds the
 * sender, then publishes it by storing FILLED.
 */
#include "input/event_sender.hpp"

#include <utility>

namespace pellix {

constinit EventSenderSlot event_sender;

bool fill_event_sender(EventSenderSlot& slot, EventSender sender) {
    std::uint8_t expected = EventSenderSlot::EMPTY;
    // A second caller fails even while the first is still at FILLING, so two threads never build
    // the sender at once.
    if (!slot.state.compare_exchange_strong(expected, EventSenderSlot::FILLING,
                                            std::memory_order_acq_rel)) {
        return false;
    }
    slot.sender.emplace(std::move(sender));
    // Stored last: a reader whose acquire load sees FILLED also sees the finished sender.
    slot.state.store(EventSenderSlot::FILLED, std::memory_order_release);
    return true;
}

void send_event(const EventSenderSlot& slot, KeyEvent event) {
    if (slot.state.load(std::memory_order_acquire) != EventSenderSlot::FILLED) {
        return;
    }
    send(*slot.sender, event);
}

void send_request(const EventSenderSlot& slot, WorkerRequest request) {
    if (slot.state.load(std::memory_order_acquire) != EventSenderSlot::FILLED) {
        return;
    }
    send_request(*slot.sender, std::move(request));
}

} // namespace pellix
