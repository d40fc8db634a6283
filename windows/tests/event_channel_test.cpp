// Tests of the key-event channel and the process-wide sending slot.
#include "input/event_channel.hpp"
#include "input/event_sender.hpp"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace pellix {
namespace {

// All six events are queued before the first one is taken, so the order seen is the channel's own.
// The comparison covers every field for every kind, so a field that a kind does not use must also
// arrive as its factory left it.
TEST(EventChannel, EventsOfEveryKindLeaveInSendingOrderWithPayloadIntact) {
    EventChannel channel = make_event_channel();
    const std::vector<KeyEvent> sent = {key_event(0x41, 0x1E, true, false, true),
                                        click_event(),
                                        layout_event(LayoutId::Zuro),
                                        pause_event(true),
                                        key_event(0x20, 0x39, false, true, false),
                                        quit_event()};
    for (const KeyEvent& event : sent) {
        // A refused send stops the test here, because a gap in the queue would shift every later
        // comparison.
        ASSERT_TRUE(send(channel.sender, event));
    }
    for (const KeyEvent& expected : sent) {
        const TryReceiveResult got = try_receive(channel.receiver);
        ASSERT_EQ(got.status, TryReceiveStatus::Event);
        EXPECT_EQ(got.event.kind, expected.kind);
        EXPECT_EQ(got.event.vk_code, expected.vk_code);
        EXPECT_EQ(got.event.scan_code, expected.scan_code);
        EXPECT_EQ(got.event.shift, expected.shift);
        EXPECT_EQ(got.event.caps_lock, expected.caps_lock);
        EXPECT_EQ(got.event.other_modifier, expected.other_modifier);
        EXPECT_EQ(got.event.layout, expected.layout);
        EXPECT_EQ(got.event.paused, expected.paused);
    }
    EXPECT_EQ(try_receive(channel.receiver).status, TryReceiveStatus::Empty);
}

TEST(EventChannel, RequestsTravelInOrderWithTheEventsAndDieWithTheReceiver) {
    EventChannel channel = make_event_channel();
    ASSERT_TRUE(send(channel.sender, key_event(0x41, 0x1E, false, false, false)));
    ASSERT_TRUE(send_request(channel.sender, {WorkerRequestKind::LearnWords, {"teh"}}));
    ASSERT_TRUE(send(channel.sender, click_event()));
    ASSERT_TRUE(send_request(channel.sender, {WorkerRequestKind::SetUserApps, {"a.exe"}}));
    std::vector<KeyEventKind> kinds;
    std::vector<WorkerRequest> requests;
    // The loop ends at the first status other than Event. The sender is still alive, so that is
    // Empty once the four entries are taken.
    for (TryReceiveResult got = try_receive(channel.receiver);
         got.status == TryReceiveStatus::Event; got = try_receive(channel.receiver)) {
        kinds.push_back(got.event.kind);
        if (got.event.kind == KeyEventKind::Request) {
            // A request arrives as a marker event in the queue, and its content is fetched
            // separately. One take per marker keeps the two in step: the first marker yields
            // LearnWords, the second SetUserApps.
            std::optional<WorkerRequest> request = take_request(channel.receiver);
            ASSERT_TRUE(request);
            requests.push_back(std::move(*request));
        }
    }
    EXPECT_EQ(kinds, (std::vector<KeyEventKind>{KeyEventKind::Key, KeyEventKind::Request,
                                                KeyEventKind::Click, KeyEventKind::Request}));
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].items, std::vector<std::string>{"teh"});
    EXPECT_EQ(requests[1].kind, WorkerRequestKind::SetUserApps);
    // Two markers and two takes leave nothing over, and a further take answers with nothing
    // instead of waiting.
    EXPECT_FALSE(take_request(channel.receiver));

    // The receiver is moved into a scope of its own and destroyed at the closing brace, while this
    // copy of the sender lives on to see the refusal.
    const EventSender sender = channel.sender;
    { const EventReceiver gone = std::move(channel.receiver); }
    EXPECT_FALSE(send_request(sender, {WorkerRequestKind::LearnWords, {"teh"}}));
}

TEST(EventChannel, DisconnectedOnlyAfterLastSenderIsGoneAndQueueIsDrained) {
    EventChannel channel = make_event_channel();
    {
        // The copy is made before the channel's own sender is replaced. In the other order the
        // last sender would go and the channel would disconnect too early.
        const EventSender copy = channel.sender;
        channel.sender = EventSender{};
        ASSERT_TRUE(send(copy, click_event()));
        EXPECT_EQ(try_receive(channel.receiver).status, TryReceiveStatus::Event);
        // The queue is drained but the copy still lives, so the answer is Empty and not
        // Disconnected.
        EXPECT_EQ(try_receive(channel.receiver).status, TryReceiveStatus::Empty);
        ASSERT_TRUE(send(copy, quit_event()));
    }
    // The queued event still arrives after its sender has gone.
    ASSERT_TRUE(receive(channel.receiver).has_value());
    EXPECT_EQ(try_receive(channel.receiver).status, TryReceiveStatus::Disconnected);
    // With no sender left, the blocking receive must return nothing at once, as no event could
    // ever wake it.
    EXPECT_FALSE(receive(channel.receiver).has_value());
}

TEST(EventChannel, ReceiveWaitsUntilAnEventIsSent) {
    EventChannel channel = make_event_channel();
    std::thread producer([sender = channel.sender] {
        // The pause makes it likely that the receive below is already waiting. The result does not
        // depend on it, since an event sent earlier would simply be queued.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        send(sender, layout_event(LayoutId::Zuro));
    });
    const std::optional<KeyEvent> got = receive(channel.receiver);
    // The join comes before the assertion: a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable ends the process.
    producer.join();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->layout, LayoutId::Zuro);
}

TEST(EventChannel, WaitingReceiveEndsWhenTheLastSenderGoes) {
    EventChannel channel = make_event_channel();
    // The sender is moved, not copied, so the thread holds the only one. The lambda is mutable
    // because it overwrites its capture.
    std::thread producer([sender = std::move(channel.sender)]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sender = EventSender{};
    });
    EXPECT_FALSE(receive(channel.receiver).has_value());
    producer.join();
}

TEST(EventChannel, SendFailsOnceTheReceiverIsDestroyed) {
    EventChannel channel = make_event_channel();
    ASSERT_TRUE(send(channel.sender, click_event()));
    // Assigning an empty receiver destroys the old one while an event is still queued. That
    // leftover event must not keep the channel open.
    channel.receiver = EventReceiver{};
    EXPECT_FALSE(send(channel.sender, click_event()));
    // A default-constructed sender belongs to no channel and refuses in the same way.
    EXPECT_FALSE(send(EventSender{}, click_event()));
}

TEST(EventChannel, ConcurrentProducersLoseNothingAndKeepEachOnesOrder) {
    constexpr std::uint32_t PRODUCERS = 4;
    constexpr std::uint32_t EACH = 20000;
    EventChannel channel = make_event_channel();
    std::vector<std::thread> producers;
    for (std::uint32_t id = 0; id < PRODUCERS; ++id) {
        producers.emplace_back([sender = channel.sender, id] {
            for (std::uint32_t n = 0; n < EACH; ++n) {
                // The vk_code carries the producer's number and the scan_code its running count,
                // so the receiving side can check each stream by itself.
                send(sender, key_event(id, n, false, false, false));
            }
        });
    }
    // The test's own sender has to go, or the receive loop below would wait forever after the last
    // producer ended.
    channel.sender = EventSender{};
    // Holds the count expected next from each producer, starting at 0. Streams may interleave
    // freely, but within one stream a gap, a repeat or a swap fails the comparison.
    std::array<std::uint32_t, PRODUCERS> next{};
    std::uint32_t total = 0;
    while (const std::optional<KeyEvent> event = receive(channel.receiver)) {
        // The bound is checked first because the value is used as an index right after.
        ASSERT_LT(event->vk_code, PRODUCERS);
        ASSERT_EQ(event->scan_code, next[event->vk_code]) << "producer " << event->vk_code;
        ++next[event->vk_code];
        ++total;
    }
    for (std::thread& producer : producers) {
        producer.join();
    }
    // The order check cannot see a missing tail: a producer whose last event was lost would still
    // look ordered. Only the sum, 4 * 20000 = 80000, shows it.
    EXPECT_EQ(total, PRODUCERS * EACH);
}

TEST(EventSenderSlot, DropsEventsUntilFilledThenDeliversAndRefusesASecondFill) {
    EventSenderSlot slot;
    EventChannel channel = make_event_channel();
    // An event sent through the empty slot is dropped, not kept for later: the first event
    // received after the fill is the Pause.
    send_event(slot, click_event());
    EXPECT_EQ(try_receive(channel.receiver).status, TryReceiveStatus::Empty);

    ASSERT_TRUE(fill_event_sender(slot, channel.sender));
    // The second channel shows that a refused fill changes nothing, as its receiver stays empty to
    // the end.
    EventChannel other = make_event_channel();
    EXPECT_FALSE(fill_event_sender(slot, other.sender));

    send_event(slot, pause_event(true));
    const TryReceiveResult got = try_receive(channel.receiver);
    ASSERT_EQ(got.status, TryReceiveStatus::Event);
    EXPECT_EQ(got.event.kind, KeyEventKind::Pause);
    EXPECT_EQ(try_receive(other.receiver).status, TryReceiveStatus::Empty);

    // After the worker's end, sends have no effect: the slot's sender finds
    // the channel closed, like every other sender of it.
    channel.receiver = EventReceiver{};
    send_event(slot, click_event());
    EXPECT_FALSE(send(channel.sender, click_event()));
    EXPECT_EQ(try_receive(other.receiver).status, TryReceiveStatus::Empty);
}

} // namespace
} // namespace pellix
