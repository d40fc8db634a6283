// The unbounded first-in-first-out channel of KeyEvent values from the
// hooks' thread and the UI thread to the worker: any number of sending ends,
// one receiving end. A send never waits for the receiver; the queue grows
// instead.
#pragma once

#include "input/key_event.hpp"
#include "input/worker_request.hpp"

#include <memory>
#include <optional>

namespace pellix {

namespace detail {
struct ChannelState;
}

// One sending end. Copies are further sending ends of the same channel; the
// channel is disconnected for the receiver once every sending end is gone.
struct EventSender {
    EventSender() = default;
    explicit EventSender(std::shared_ptr<detail::ChannelState> channel_state);
    EventSender(const EventSender& other);
    EventSender(EventSender&& other) noexcept = default;
    EventSender& operator=(EventSender other) noexcept;
    ~EventSender();

    std::shared_ptr<detail::ChannelState> state;
};

// The one receiving end; destroying it makes every later send fail.
struct EventReceiver {
    EventReceiver() = default;
    explicit EventReceiver(std::shared_ptr<detail::ChannelState> channel_state);
    EventReceiver(const EventReceiver&) = delete;
    EventReceiver(EventReceiver&& other) noexcept = default;
    EventReceiver& operator=(const EventReceiver&) = delete;
    EventReceiver& operator=(EventReceiver&& other) noexcept;
    ~EventReceiver();

    std::shared_ptr<detail::ChannelState> state;
};

struct EventChannel {
    EventSender sender;
    EventReceiver receiver;
};

EventChannel make_event_channel();

// Appends the event; false (and the event is dropped) when the receiving end is
// gone or the sender is empty.
bool send(const EventSender& sender, KeyEvent event);

// Appends a Request event and, in the same step, its request: the n-th
// Request event received goes with the n-th request taken. False (and both
// are dropped) as for send.
bool send_request(const EventSender& sender, WorkerRequest request);

// The oldest request not yet taken; the worker calls it once for each Request
// event it handles. Nothing when there is none (never for a Request event
// sent by send_request).
std::optional<WorkerRequest> take_request(const EventReceiver& receiver);

// Waits for the oldest event; nothing means disconnected (every sending end is
// gone and the queue is empty).
std::optional<KeyEvent> receive(const EventReceiver& receiver);

enum class TryReceiveStatus : std::uint8_t { Event, Empty, Disconnected };

struct TryReceiveResult {
    TryReceiveStatus status = TryReceiveStatus::Empty;
    KeyEvent event; // meaningful only for TryReceiveStatus::Event
};

TryReceiveResult try_receive(const EventReceiver& receiver);

} // namespace pellix
