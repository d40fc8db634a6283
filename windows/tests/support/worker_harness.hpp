// A worker driven step by step against the fake desktop, with an engine built
// from a small fixture lexicon in which "teh" surely becomes "the". The user
// types through the fake's keyboard hook; each event is either handled at once
// or left queued in the channel, as when the user types ahead of the worker.
#pragma once

#include "fake_desktop.hpp"
#include "input/event_channel.hpp"
#include "state/fix_count.hpp"
#include "worker/worker_loop.hpp"
#include "worker/worker_state.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace pellix::testing {

// Scores follow the shipped list's scale; only "the" is near "teh".
inline constexpr std::string_view FIXTURE_LEXICON = "the 773\n"
                                                    "i 709\n"
                                                    "see 650\n"
                                                    "then 600\n"
                                                    "hello 520\n"
                                                    "tea 300\n"
                                                    "dont => don't\n"
                                                    "im => I'm\n";

inline constexpr std::string_view FIXTURE_EDIT_COSTS = "e\ta\t1.50\n"
                                                       "he\teh\t0.90\n"
                                                       "o\t\t2.00\n";

inline Engine fixture_engine() {
    return Engine::build(FIXTURE_LEXICON, FIXTURE_EDIT_COSTS);
}

struct WorkerHarness {
    WorkerHarness()
        : seam(make_fake_seam(desktop)),
          state(make_worker_state(EventReceiver{}, fixture_engine(), "learned.txt")) {
        EventChannel channel = make_event_channel();
        sender = std::move(channel.sender);
        state.receiver = std::move(channel.receiver);
        fix_count.store(0, std::memory_order_relaxed);
        reset_gate();
    }
    WorkerHarness(const WorkerHarness&) = delete;
    WorkerHarness& operator=(const WorkerHarness&) = delete;

    FakeDesktop desktop;
    DesktopSeam seam;
    EventSender sender;
    WorkerState state;
};

// Hands one event to the worker; false once the worker has quit.
inline bool handle(WorkerHarness& harness, const KeyEvent& event) {
    return handle_event(harness.state, harness.seam, event);
}

bool catch_up(WorkerHarness& harness);

// The user presses the key; the worker handles its event (after any still
// waiting) before the next key comes.
inline void press_key(WorkerHarness& harness, KeyStroke stroke) {
    if (auto event = press(harness.desktop, stroke)) {
        send(harness.sender, *event);
        catch_up(harness);
    }
}

// The user types `keys` ('\n' Enter, '\t' Tab, '\b' Backspace); the worker
// keeps up, handling each key before the next is pressed.
inline void type(WorkerHarness& harness, std::string_view keys) {
    for (char c : keys) {
        const std::optional<KeyStroke> stroke = stroke_for(c);
        ASSERT_TRUE(stroke) << "no fake key for '" << c << "'";
        press_key(harness, *stroke);
    }
}

// The user presses the key, but the worker has not got to it yet.
inline void type_ahead(WorkerHarness& harness, char c) {
    const std::optional<KeyStroke> stroke = stroke_for(c);
    ASSERT_TRUE(stroke);
    if (auto event = press(harness.desktop, *stroke)) {
        send(harness.sender, *event);
    }
}

// The worker catches up with every queued event, in order, and with the
// learned-word jobs, which it carries on with between them; false if one was
// Quit.
inline bool catch_up(WorkerHarness& harness) {
    for (;;) {
        if (harness.state.lookahead.empty() && !learned_work_pending(harness.state.learned)) {
            const TryReceiveResult next = try_receive(harness.state.receiver);
            if (next.status != TryReceiveStatus::Event) {
                return true;
            }
            harness.state.lookahead.push_back(next.event);
        }
        if (!step_worker(harness.state, harness.seam)) {
            return false;
        }
    }
}

// The user clicks (or presses another button); the worker has not got to it yet.
inline void click_ahead(WorkerHarness& harness, std::uintptr_t button = WM_LBUTTONDOWN) {
    if (auto event = click(harness.desktop, button)) {
        send(harness.sender, *event);
    }
}

// A Unicode character typed by another program (VK_PACKET) into the fake's
// first window.
inline KeyEvent packet_event(char16_t unit) {
    return key_event(VK_PACKET, unit, false, false, false, FakeDesktop{}.foreground);
}

} // namespace pellix::testing
