// The installed low-level hooks under real input (run under Wine): what
// another thread injects with SendInput reaches the channel as the program's
// events, and the program's own marked keystrokes do not. Removing the hooks
// ends their thread.
#include "input/event_channel.hpp"
#include "input/event_sender.hpp"
#include "input/input_hooks_win32.hpp"
#include "input/key_event.hpp"
#include "worker/desktop_seam.hpp"
#include "worker/worker_thread_win32.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace pellix {
namespace {

// The process has one sender slot; every test reads the same channel.
EventReceiver& channel_receiver() {
    static EventReceiver receiver = [] {
        EventChannel channel = make_event_channel();
        fill_event_sender(channel.sender);
        return std::move(channel.receiver);
    }();
    return receiver;
}

KeyboardInput key(std::uint16_t vk, bool up, std::uint64_t extra_info) {
    return {vk, 0, up ? static_cast<std::uint32_t>(KEYEVENTF_KEYUP) : 0U, 0, extra_info};
}

void send_mouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// Installs the hooks (on their own thread), injects from a second thread and
// collects what reaches the channel until the injection has returned and
// `expected` events have arrived, or ten seconds have passed.
std::vector<KeyEvent> inject_and_collect(const std::function<void()>& inject,
                                         std::size_t expected) {
    EventReceiver& receiver = channel_receiver();
    EXPECT_EQ(install_input_hooks(GetModuleHandleW(nullptr)), HookInstallResult::Installed);
    std::atomic<bool> injected{false};
    std::thread injector([&] {
        inject();
        injected.store(true);
    });
    std::vector<KeyEvent> events;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        // Read before the drain: the hook calls of everything injected have
        // sent their events by the time SendInput returns.
        const bool done = injected.load();
        for (TryReceiveResult got = try_receive(receiver); got.status == TryReceiveStatus::Event;
             got = try_receive(receiver)) {
            events.push_back(got.event);
        }
        if ((done && events.size() >= expected) || std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        Sleep(10);
    }
    injector.join();
    remove_input_hooks();
    return events;
}

TEST(InputHooks, KeyDownsOfOtherProgramsBecomeKeyEventsAndOwnMarkedKeysAreSkipped) {
    // Marked keys first: if the hook let them through they would arrive
    // before the unmarked key that ends the wait.
    const std::vector<KeyEvent> events = inject_and_collect(
        [] {
            const std::vector<KeyboardInput> keys = {key('B', false, SELF_INPUT_MARKER),
                                                     key('B', true, SELF_INPUT_MARKER),
                                                     key('C', false, SELF_INPUT_MARKER + 1),
                                                     key('C', true, SELF_INPUT_MARKER + 1),
                                                     key('A', false, 0),
                                                     key('A', true, 0)};
            send_keyboard_inputs(keys);
        },
        2);
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].kind, KeyEventKind::Key);
    EXPECT_EQ(events[0].vk_code, static_cast<std::uint32_t>('C')); // another program's marker
    EXPECT_EQ(events[1].kind, KeyEventKind::Key);
    EXPECT_EQ(events[1].vk_code, static_cast<std::uint32_t>('A'));
    EXPECT_FALSE(events[1].other_modifier);
}

TEST(InputHooks, ButtonDownsBecomeClicksAndMovesAndButtonUpsDoNot) {
    const std::vector<KeyEvent> events = inject_and_collect(
        [] {
            send_mouse(MOUSEEVENTF_MOVE);
            send_mouse(MOUSEEVENTF_RIGHTDOWN);
            send_mouse(MOUSEEVENTF_RIGHTUP);
            send_mouse(MOUSEEVENTF_WHEEL);
            const std::vector<KeyboardInput> end = {key(VK_F24, false, 0), key(VK_F24, true, 0)};
            send_keyboard_inputs(end);
        },
        2);
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].kind, KeyEventKind::Click);
    EXPECT_EQ(events[1].kind, KeyEventKind::Key);
    EXPECT_EQ(events[1].vk_code, static_cast<std::uint32_t>(VK_F24));
}

} // namespace
} // namespace pellix
