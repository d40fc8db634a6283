// A locked deque with a condition variable. Senders hold the lock only to push
// one value, so a send never waits on the receiver's work.
#include "input/event_channel.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

namespace pellix {

namespace detail {
// Shared by both ends of the channel. `mutex` guards all the other data here, and `ready` signals
// a new event or the loss of the last sender.
struct ChannelState {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<KeyEvent> queue;
    std::deque<WorkerRequest> requests; // sent and not yet taken, in sending order
    // Zero together with an empty queue means that the channel has ended.
    std::size_t senders = 0;
    bool receiver_alive = true;
};
} // namespace detail

namespace {

// Every live EventSender with a state counts once; one without a state is not counted.
void add_sender(detail::ChannelState* state) {
    if (state == nullptr) {
        return;
    }
    std::lock_guard lock(state->mutex);
    ++state->senders;
}

// The count is read under the lock but the wake-up comes after it, so a woken receiver need not
// wait for the mutex. Without that wake-up, a receiver blocked on an empty queue would never learn
// that the last sender has gone.
void drop_sender(detail::ChannelState* state) {
    if (state == nullptr) {
        return;
    }
    bool last = false;
    {
        std::lock_guard lock(state->mutex);
        --state->senders;
        last = state->senders == 0;
    }
    if (last) {
        state->ready.notify_all();
    }
}

} // namespace

EventSender::EventSender(std::shared_ptr<detail::ChannelState> channel_state)
    : state(std::move(channel_state)) {
    add_sender(state.get());
}

EventSender::EventSender(const EventSender& other) : state(other.state) {
    add_sender(state.get());
}

// `other` is already a counted sender of its own. After the swap it holds the old state, and its
// destructor lowers that channel's count, so self-assignment is harmless too.
EventSender& EventSender::operator=(EventSender other) noexcept {
    std::swap(state, other.state);
    return *this;
}

EventSender::~EventSender() {
    drop_sender(state.get());
}

EventReceiver::EventReceiver(std::shared_ptr<detail::ChannelState> channel_state)
    : state(std::move(channel_state)) {}

// `old` takes over the present channel and closes it on return, when its destructor runs.
EventReceiver& EventReceiver::operator=(EventReceiver&& other) noexcept {
    EventReceiver old(std::move(*this));
    state = std::move(other.state);
    return *this;
}

// Clearing and lowering the flag under one lock means that no later send can leave anything in the
// queues.
EventReceiver::~EventReceiver() {
    if (state == nullptr) {
        return;
    }
    std::lock_guard lock(state->mutex);
    state->receiver_alive = false;
    state->queue.clear();
    state->requests.clear();
}

// The temporary sender raises the count to 1 and is swapped into the channel; what is destroyed
// afterwards has no state, so the count stays 1.
EventChannel make_event_channel() {
    auto state = std::make_shared<detail::ChannelState>();
    EventChannel channel;
    channel.sender = EventSender(state);
    channel.receiver = EventReceiver(std::move(state));
    return channel;
}

namespace {

// Runs `push` under the lock while the receiver lives, then wakes it.
template <class Push> bool push_and_notify(const EventSender& sender, Push push) {
    detail::ChannelState* state = sender.state.get();
    if (state == nullptr) {
        return false;
    }
    {
        std::lock_guard lock(state->mutex);
        // Checked under the same lock as the push, so the receiver cannot disappear between the
        // two.
        if (!state->receiver_alive) {
            return false;
        }
        push(*state);
    }
    state->ready.notify_one();
    return true;
}

} // namespace

bool send(const EventSender& sender, KeyEvent event) {
    return push_and_notify(sender,
                           [&event](detail::ChannelState& state) { state.queue.push_back(event); });
}

// The request and its marker event go in under one lock, so whoever receives the marker finds the
// request waiting. The marker also keeps the request's place among the key events.
bool send_request(const EventSender& sender, WorkerRequest request) {
    return push_and_notify(sender, [&request](detail::ChannelState& state) {
        state.requests.push_back(std::move(request));
        state.queue.push_back(request_event());
    });
}

// Never waits. Calling it once per marker received keeps the two queues in step.
std::optional<WorkerRequest> take_request(const EventReceiver& receiver) {
    detail::ChannelState* state = receiver.state.get();
    if (state == nullptr) {
        return std::nullopt;
    }
    std::lock_guard lock(state->mutex);
    if (state->requests.empty()) {
        return std::nullopt;
    }
    WorkerRequest request = std::move(state->requests.front());
    state->requests.pop_front();
    return request;
}

std::optional<KeyEvent> receive(const EventReceiver& receiver) {
    detail::ChannelState* state = receiver.state.get();
    if (state == nullptr) {
        return std::nullopt;
    }
    std::unique_lock lock(state->mutex);
    // The condition is rechecked on every wake-up, so a spurious one does no harm.
    state->ready.wait(lock, [state] { return !state->queue.empty() || state->senders == 0; });
    // Reached only when no sender is left. Events still queued are delivered first: with two
    // waiting, two calls return them and the third returns nothing.
    if (state->queue.empty()) {
        return std::nullopt;
    }
    KeyEvent event = state->queue.front();
    state->queue.pop_front();
    return event;
}

TryReceiveResult try_receive(const EventReceiver& receiver) {
    detail::ChannelState* state = receiver.state.get();
    if (state == nullptr) {
        return {TryReceiveStatus::Disconnected, {}};
    }
    std::lock_guard lock(state->mutex);
    if (state->queue.empty()) {
        // Disconnected is reported only once the queue is drained; until then, remaining events
        // are still handed out.
        return {state->senders == 0 ? TryReceiveStatus::Disconnected : TryReceiveStatus::Empty, {}};
    }
    TryReceiveResult result{TryReceiveStatus::Event, state->queue.front()};
    state->queue.pop_front();
    return result;
}

} // namespace pellix
