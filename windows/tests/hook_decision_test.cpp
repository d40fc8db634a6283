// Tests of what the keyboard and mouse hooks turn into events, of the whole
// hook procedure (events, the gate, what is swallowed), and of the watchdog's
// rule for hooks the system has dropped.
#include "input/hook_decision.hpp"
#include "input/hook_procedure.hpp"
#include "input/hook_watchdog.hpp"
#include "input/input_codes.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace pellix {
namespace {

// Key states as the system would answer, recording every query made.
struct KeyStates {
    std::set<int> down;
    bool caps_toggled = false;
    std::vector<int> queries; // async queries as +vk, GetKeyState queries as -vk
};

std::int16_t async_state(void* context, int vk) {
    auto* states = static_cast<KeyStates*>(context);
    states->queries.push_back(vk);
    return states->down.contains(vk) ? static_cast<std::int16_t>(0x8001U) : std::int16_t{0};
}

std::int16_t toggle_state(void* context, int vk) {
    auto* states = static_cast<KeyStates*>(context);
    states->queries.push_back(-vk);
    // A held key without toggle reads negative but with the low bit clear.
    return vk == static_cast<int>(VK_CAPITAL) && states->caps_toggled
               ? std::int16_t{1}
               : static_cast<std::int16_t>(0x8000U);
}

std::uint64_t foreground(void*) {
    return 0x7A0;
}

std::optional<KeyEvent> decide(KeyStates& states, KeyboardHookCall call) {
    return keyboard_hook_event(call, {&states, async_state, toggle_state, foreground});
}

constexpr KeyboardHookCall key_down(std::uint32_t vk) {
    return {HC_ACTION, WM_KEYDOWN, vk, 0x1E, 0};
}

TEST(KeyboardHook, OnlyKeyDownsWithActionCodeMakeEvents) {
    struct Case {
        int code;
        std::uintptr_t message;
        bool makes_event;
    };
    const Case cases[] = {{HC_ACTION, WM_KEYDOWN, true}, {HC_ACTION, WM_SYSKEYDOWN, true},
                          {HC_ACTION, WM_KEYUP, false},  {HC_ACTION, WM_SYSKEYUP, false},
                          {3, WM_KEYDOWN, false},        {-1, WM_KEYDOWN, false}};
    for (const Case& c : cases) {
        KeyStates states;
        const auto event = decide(states, {c.code, c.message, 0x41, 0x1E, 0});
        EXPECT_EQ(event.has_value(), c.makes_event) << c.code << " " << c.message;
        if (!c.makes_event) {
            EXPECT_TRUE(states.queries.empty()) << "queried key states for a skipped call";
        }
    }
}

TEST(KeyboardHook, OwnMarkedInputIsSkippedButOtherInjectedInputIsNot) {
    KeyStates states;
    EXPECT_FALSE(decide(states, {HC_ACTION, WM_KEYDOWN, VK_PACKET, 't', SELF_INPUT_MARKER}));
    EXPECT_TRUE(states.queries.empty());
    EXPECT_TRUE(decide(states, {HC_ACTION, WM_KEYDOWN, VK_PACKET, 't', 0x1234}));
    EXPECT_TRUE(decide(states, {HC_ACTION, WM_KEYDOWN, VK_PACKET, 't', SELF_INPUT_MARKER + 1}));
}

TEST(KeyboardHook, EventCarriesKeyTheThreeFlagsAndTheForeground) {
    KeyStates states;
    states.down = {static_cast<int>(VK_SHIFT)};
    states.caps_toggled = true;
    const auto event = decide(states, {HC_ACTION, WM_KEYDOWN, 0x41, 0x1E, 0});
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, KeyEventKind::Key);
    EXPECT_EQ(event->vk_code, 0x41U);
    EXPECT_EQ(event->scan_code, 0x1EU);
    EXPECT_TRUE(event->shift);
    EXPECT_TRUE(event->caps_lock);
    EXPECT_FALSE(event->other_modifier);
    EXPECT_EQ(event->foreground, 0x7A0U) << "the window the key went to";

    // A held Caps Lock key that is not toggled on does not count as caps lock.
    KeyStates held;
    held.down = {static_cast<int>(VK_CAPITAL)};
    const auto plain = decide(held, key_down(0x41));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->shift);
    EXPECT_FALSE(plain->caps_lock);
}

TEST(KeyboardHook, ModifierQueriesRunInOrderAndStopAtTheFirstKeyDownButCtrl) {
    const int shift = static_cast<int>(VK_SHIFT);
    const int caps = -static_cast<int>(VK_CAPITAL);
    const int ctrl = static_cast<int>(VK_CONTROL);
    const int alt = static_cast<int>(VK_MENU);
    const int lwin = static_cast<int>(VK_LWIN);
    const int rwin = static_cast<int>(VK_RWIN);
    struct Case {
        std::set<int> down;
        std::vector<int> queries;
        bool other_modifier;
        bool alt_gr;
    };
    const Case cases[] = {
        {{}, {shift, caps, ctrl, alt, lwin, rwin}, false, false},
        {{ctrl}, {shift, caps, ctrl, alt}, true, false},
        {{alt, rwin}, {shift, caps, ctrl, alt}, true, false},
        {{lwin}, {shift, caps, ctrl, alt, lwin}, true, false},
        {{rwin}, {shift, caps, ctrl, alt, lwin, rwin}, true, false},
        // AltGr: Ctrl and Alt, and no Windows key.
        {{ctrl, alt}, {shift, caps, ctrl, alt, lwin, rwin}, true, true},
        {{ctrl, alt, lwin}, {shift, caps, ctrl, alt, lwin}, true, false},
        {{ctrl, alt, rwin}, {shift, caps, ctrl, alt, lwin, rwin}, true, false},
    };
    for (const Case& c : cases) {
        KeyStates states;
        states.down = c.down;
        const auto event = decide(states, key_down(0x5A));
        ASSERT_TRUE(event);
        EXPECT_EQ(event->other_modifier, c.other_modifier);
        EXPECT_EQ(event->alt_gr, c.alt_gr);
        EXPECT_EQ(states.queries, c.queries);
    }
}

TEST(KeyboardHook, AltCombinationAndLoneModifierMakeEvents) {
    KeyStates states;
    states.down = {static_cast<int>(VK_MENU)};
    const auto alt_tab = decide(states, {HC_ACTION, WM_SYSKEYDOWN, VK_TAB, 0x0F, 0});
    ASSERT_TRUE(alt_tab);
    EXPECT_TRUE(alt_tab->other_modifier);

    KeyStates shift_alone;
    shift_alone.down = {static_cast<int>(VK_SHIFT)};
    const auto shift = decide(shift_alone, key_down(VK_LSHIFT));
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->vk_code, VK_LSHIFT);
}

TEST(MouseHook, OnlyButtonDownsClick) {
    struct Case {
        int code;
        std::uintptr_t message;
        bool clicks;
    };
    const Case cases[] = {
        {HC_ACTION, WM_LBUTTONDOWN, true},    {HC_ACTION, WM_RBUTTONDOWN, true},
        {HC_ACTION, WM_MBUTTONDOWN, true},    {HC_ACTION, WM_LBUTTONUP, false},
        {HC_ACTION, WM_RBUTTONUP, false},     {HC_ACTION, WM_MBUTTONUP, false},
        {HC_ACTION, WM_LBUTTONDBLCLK, false}, {HC_ACTION, WM_MOUSEMOVE, false},
        {HC_ACTION, WM_MOUSEWHEEL, false},    {HC_ACTION, WM_XBUTTONDOWN, true},
        {1, WM_LBUTTONDOWN, false},
    };
    for (const Case& c : cases) {
        const auto event = mouse_hook_event(c.code, c.message);
        EXPECT_EQ(event.has_value(), c.clicks) << c.code << " " << c.message;
        if (event) {
            EXPECT_EQ(event->kind, KeyEventKind::Click);
        }
    }
}

void collect(void* context, const KeyEvent& event) {
    static_cast<std::vector<KeyEvent>*>(context)->push_back(event);
}

// A user's key-down or click is sent before the gate hears of it; our own
// keystrokes are never sent and are swallowed only when a user's key or click
// overtook the batch.
TEST(HookProcedure, SendsTheUsersKeysAndGatesOurOwn) {
    KeyStates states;
    SelfInputGate gate;
    std::vector<KeyEvent> sent;
    const EventSink sink{&sent, &collect};
    const KeyStateQueries queries{&states, async_state, toggle_state};
    const KeyboardHookCall ours{HC_ACTION, WM_KEYDOWN, VK_BACK, 0, SELF_INPUT_MARKER};

    EXPECT_FALSE(run_keyboard_hook(ours, queries, gate, sink).swallow) << "no batch announced";
    ASSERT_TRUE(open_gate(gate, 2, 0));
    EXPECT_FALSE(run_keyboard_hook(key_down('A'), queries, gate, sink).swallow);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(gate.phase.load(), GatePhase::HeldBack);
    EXPECT_TRUE(run_keyboard_hook(ours, queries, gate, sink).swallow);
    const KeyboardHookOutcome last = run_keyboard_hook(ours, queries, gate, sink);
    EXPECT_TRUE(last.swallow);
    EXPECT_TRUE(last.batch_seen);
    EXPECT_EQ(sent.size(), 1U) << "our own keystrokes make no events";

    const KeyboardHookCall not_action{1, WM_KEYDOWN, 'A', 0, 0};
    EXPECT_FALSE(run_keyboard_hook(not_action, queries, gate, sink).swallow);
    ASSERT_TRUE(open_gate(gate, 1, 0));
    run_mouse_hook(HC_ACTION, WM_MOUSEMOVE, gate, sink);
    EXPECT_EQ(gate.phase.load(), GatePhase::Open) << "a move does not hold the batch back";
    run_mouse_hook(HC_ACTION, WM_LBUTTONDOWN, gate, sink);
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[1].kind, KeyEventKind::Click);
    EXPECT_TRUE(run_keyboard_hook(ours, queries, gate, sink).swallow) << "the click came first";
}

TEST(HookWatchdog, KeysTheKeyboardHookMissedForOverTwoSecondsMeanTheHooksAreGone) {
    struct Case {
        const char* what;
        InputTimes times;
        bool missed;
    };
    // Raw keys at 5000 unless a case says otherwise; GetLastInputInfo the
    // latest of the keys and the mouse.
    const Case cases[] = {
        {"the hook ran for the latest key", {5000, 5000, 5000, 5000}, false},
        {"and took it a little later", {5000, 5000, 5005, 5005}, false},
        {"two seconds exactly: not yet", {5000, 5000, 3000, 5000}, false},
        {"keys for longer", {5001, 5001, 3000, 3000}, true},
        // The mouse moving all the while keeps the mouse hook called and the
        // latest input fresh: the keyboard hook is still found dead.
        {"keys missed while the mouse moves", {9000, 9000, 3000, 9000}, true},
        {"mouse moving, keys heard", {9000, 8500, 8500, 9000}, false},
        {"across the tick count's wrap", {100, 100, 0xFFFFF000U, 100}, true},
        {"a hook call after the wrap, keys before it", {0xFFFFFF00U, 0xFFFFFF00U, 50, 50}, false},
        // Only the mouse used, the keyboard hook long silent: nothing missed.
        {"no keys, the mouse heard", {60'000, 3000, 3000, 60'000}, false},
        // Input that neither hook nor raw input heard of: a dead mouse hook.
        {"mouse input no hook heard", {9000, 3000, 3000, 3000}, true},
        {"typing only, mouse hook silent", {9000, 9000, 9000, 3000}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hooks_missed_input(c.times), c.missed) << c.what;
    }
}

// Where raw input never came (its registration failed), the latest input of
// any kind is held against the later of the two hooks' calls.
TEST(HookWatchdog, WithoutRawInputAnyInputNeitherHookHeardOfCounts) {
    const auto times = [](std::uint32_t input, std::uint32_t keyboard, std::uint32_t mouse) {
        return InputTimes{input, std::nullopt, keyboard, mouse};
    };
    EXPECT_FALSE(hooks_missed_input(times(5000, 3000, 4000)));
    EXPECT_FALSE(hooks_missed_input(times(5000, 4000, 1000)));
    EXPECT_TRUE(hooks_missed_input(times(5001, 3000, 2000)));
    EXPECT_FALSE(hooks_missed_input(times(3000, 60'000, 60'000)));
}

} // namespace
} // namespace pellix
