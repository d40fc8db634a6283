// A fake desktop for the typing pipeline's tests. It closes the loop the way
// the real one does: every key the user presses and every record the worker
// sends passes through the program's own hook procedure (so the program's own
// input must come back as no event, and self_input_gate may drop it) and then
// edits a text field, whose contents the focus query reports, optionally only
// after a number of queries. Records may reach the hook late, after the worker
// stopped waiting for them. It records every batch sent and every save and
// append made.
#pragma once

#include "context/focus_context.hpp"
#include "context/process_name.hpp"
#include "input/hook_decision.hpp"
#include "input/hook_procedure.hpp"
#include "input/input_codes.hpp"
#include "input/key_event.hpp"
#include "input/self_input_gate.hpp"
#include "pellix/unicode.hpp"
#include "worker/desktop_seam.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace pellix::testing {

inline constexpr KeyboardLayoutId US_LAYOUT = 0x04090409;
inline constexpr KeyboardLayoutId GERMAN_LAYOUT = 0x04070407;
inline constexpr KeyboardLayoutId RUSSIAN_LAYOUT = 0x04190419;

// A key as the user presses it.
struct KeyStroke {
    std::uint32_t vk = 0;
    bool shift = false;
};

// What the fake's keyboard says the modifier keys are doing.
struct FakeKeyStates {
    bool shift_down = false;
    bool caps_lock_on = false;
    bool control_down = false;
    bool alt_down = false;
};

struct FakeDesktop {
    // The window with the focus and its text field.
    WindowId foreground = 1;
    bool has_focus = true;
    std::string image_path = "C:\\Program Files\\Browser\\browser.exe";
    bool password = false;
    bool read_only = false;
    std::int32_t control_type = EDIT_CONTROL_TYPE_ID;
    bool has_value_pattern = true;
    bool text_readable = true;
    int text_delay = 0; // queries after a change that still report the old text
    int text_lost = 0;  // queries from now on that cannot read the text (a key raced the read)
    std::u16string text;
    std::size_t after_caret = 0;          // characters of `text` behind the caret
    WindowId element_window = 0;          // the window the focused element names; 0 for none
    std::vector<std::int32_t> runtime_id; // the focused element's; empty for none
    WindowId focused_window = 0;          // the window with the keyboard focus
    bool composition_open = false;
    std::string element_name;
    // Runs inside the next focus query, before it reads anything (the user
    // clicking elsewhere while the application is slow to answer).
    std::function<void()> during_query;

    // Injection: how many records of a batch the "system" inserts (all when empty).
    std::optional<std::size_t> insert_limit;
    // Runs inside the next SendInput call, before its records reach the hook
    // (the user pressing a key right after the worker's last look).
    std::function<void()> before_insert;
    // Records of a batch from this index on reach the hook only when
    // deliver_late_records is called (after the worker stopped waiting).
    std::optional<std::size_t> late_from;
    std::vector<KeyboardInput> late_records;

    FakeKeyStates keys;
    std::uint64_t now_ms = 0; // the steady clock
    bool full_screen = false; // a full-screen game or a presentation is on
    bool own_window = false;  // one of Pellix's own windows is in front

    // What happened.
    std::vector<std::vector<KeyboardInput>> batches;
    std::vector<KeyEvent> events_from_sent_input;
    std::size_t dropped_records = 0; // by the hook's gate
    std::vector<std::uint64_t> saved_counts;
    std::vector<std::string> appended_words; // each word an append wrote, in order
    // The learned-words file, and the failure every write of it meets while set.
    std::string learned_file;
    std::optional<std::errc> learned_write_error;
    int learned_rewrites = 0; // whole-file replacements
    // What the words window was told.
    std::vector<std::string> learned_by_undo;
    std::vector<std::string> unsaved_learned;
    std::vector<std::string> learned_messages;
    // "input" for each SendInput, "write" for each write of the learned-words
    // file, "listening" when the worker says it listens: which came first.
    std::vector<std::string> order;
    std::vector<RecentFix> recent_fixes; // newest last, as recorded
    int full_screen_queries = 0;
    KeyboardLayoutId last_layout_used = 0;
    KeyboardLayoutId layout = US_LAYOUT; // the foreground thread's
    int key_character_queries = 0;
    std::vector<std::string> boards_noted;
    int focus_queries = 0;
    int sleeps = 0;

    // Internal: what the focus query shows while a change is still "in flight".
    std::u16string shown;
    int queries_until_shown = 0;
};

inline std::int16_t fake_async_key_state(void* context, int vk) {
    const FakeKeyStates* keys = &static_cast<const FakeDesktop*>(context)->keys;
    const bool down = (vk == static_cast<int>(VK_SHIFT) && keys->shift_down) ||
                      (vk == static_cast<int>(VK_CONTROL) && keys->control_down) ||
                      (vk == static_cast<int>(VK_MENU) && keys->alt_down);
    return down ? static_cast<std::int16_t>(0x8000U) : std::int16_t{0};
}

inline std::int16_t fake_key_state(void* context, int vk) {
    const FakeKeyStates* keys = &static_cast<const FakeDesktop*>(context)->keys;
    return vk == static_cast<int>(VK_CAPITAL) && keys->caps_lock_on ? std::int16_t{1}
                                                                    : std::int16_t{0};
}

inline std::uint64_t fake_foreground_window(void* context) {
    return static_cast<const FakeDesktop*>(context)->foreground;
}

inline KeyStateQueries key_state_queries(FakeDesktop& desktop) {
    return {&desktop, fake_async_key_state, fake_key_state, fake_foreground_window};
}

inline void changed_text(FakeDesktop& desktop) {
    desktop.queries_until_shown = desktop.text_delay;
}

// A tiny US QWERTY layout: letters, digits, space and some punctuation. The
// backquote key is a dead key; arrows and other keys give no character.
inline KeyTranslation fake_translate(std::uint32_t vk, const KeyboardState& state) {
    const bool shift = (state[VK_SHIFT] & 0x80) != 0;
    const bool caps = (state[VK_CAPITAL] & 0x01) != 0;
    const auto one = [](char16_t unit) { return KeyTranslation{1, {unit, 0, 0, 0}}; };
    // AltGr (Ctrl and Alt) as on a Polish programmers' board: A gives a with
    // ogonek, Q an at sign, other keys nothing.
    if ((state[VK_CONTROL] & 0x80) != 0 && (state[VK_MENU] & 0x80) != 0) {
        return vk == 'A' ? one(u'\u0105') : vk == 'Q' ? one(u'@') : KeyTranslation{};
    }
    if (vk >= 'A' && vk <= 'Z') {
        const bool upper = shift != caps;
        return one(static_cast<char16_t>(upper ? vk : vk - 'A' + 'a'));
    }
    if (vk >= '0' && vk <= '9') {
        constexpr char16_t SHIFTED[] = u")!@#$%^&*(";
        return one(shift ? SHIFTED[vk - '0'] : static_cast<char16_t>(vk));
    }
    switch (vk) {
    case VK_SPACE:
        return one(u' ');
    case VK_OEM_COMMA:
        return one(shift ? u'<' : u',');
    case VK_OEM_PERIOD:
        return one(shift ? u'>' : u'.');
    case VK_OEM_1:
        return one(shift ? u':' : u';');
    case VK_OEM_2:
        return one(shift ? u'?' : u'/');
    case VK_OEM_7:
        return one(shift ? u'"' : u'\'');
    case VK_OEM_MINUS:
        return one(shift ? u'_' : u'-');
    case VK_TAB:
        return one(u'\t');
    case VK_ESCAPE:
        return one(u'\x1b');
    case VK_RETURN:
        return one(u'\r');
    case VK_BACK:
        return one(u'\b');
    case VK_OEM_3:
        return KeyTranslation{-1, {u'`', 0, 0, 0}};
    default:
        return KeyTranslation{};
    }
}

// The unshifted character of the key at a scan code of a standard board's
// letter rows, as MapVirtualKeyEx gives it (letters in capitals): US and
// German layouts, and a Russian one whose letters are Cyrillic.
inline char32_t fake_key_character(std::uint32_t scan, KeyboardLayoutId layout) {
    struct Row {
        std::uint32_t first_scan;
        std::string_view us;
        std::string_view german;
    };
    constexpr Row ROWS[] = {{0x10, "QWERTYUIOP[]", "QWERTZUIOP\xDC+"},
                            {0x1E, "ASDFGHJKL;'", "ASDFGHJKL\xD6\xC4"},
                            {0x2C, "ZXCVBNM,./", "YXCVBNM,.-"}};
    for (const Row& row : ROWS) {
        if (scan >= row.first_scan && scan - row.first_scan < row.us.size()) {
            const std::size_t at = scan - row.first_scan;
            if (layout == RUSSIAN_LAYOUT) {
                return row.first_scan == 0x10 ? U'\u0419' + static_cast<char32_t>(at) : U'\0';
            }
            const std::string_view keys = layout == GERMAN_LAYOUT ? row.german : row.us;
            return static_cast<unsigned char>(keys[at]);
        }
    }
    return scan == 0x56 && layout == GERMAN_LAYOUT ? U'<' : U'\0';
}

// The key that types `c` on the fake layout; '\n' is Enter, '\b' Backspace.
inline std::optional<KeyStroke> stroke_for(char c) {
    if (c >= 'a' && c <= 'z') {
        return KeyStroke{static_cast<std::uint32_t>(c - 'a' + 'A'), false};
    }
    if (c >= 'A' && c <= 'Z') {
        return KeyStroke{static_cast<std::uint32_t>(c), true};
    }
    if (c >= '0' && c <= '9') {
        return KeyStroke{static_cast<std::uint32_t>(c), false};
    }
    switch (c) {
    case ' ':
        return KeyStroke{VK_SPACE, false};
    case ',':
        return KeyStroke{VK_OEM_COMMA, false};
    case '.':
        return KeyStroke{VK_OEM_PERIOD, false};
    case ';':
        return KeyStroke{VK_OEM_1, false};
    case ':':
        return KeyStroke{VK_OEM_1, true};
    case '?':
        return KeyStroke{VK_OEM_2, true};
    case '!':
        return KeyStroke{'1', true};
    case '\'':
        return KeyStroke{VK_OEM_7, false};
    case '"':
        return KeyStroke{VK_OEM_7, true};
    case '-':
        return KeyStroke{VK_OEM_MINUS, false};
    case '\t':
        return KeyStroke{VK_TAB, false};
    case '\n':
        return KeyStroke{VK_RETURN, false};
    case '\b':
        return KeyStroke{VK_BACK, false};
    default:
        return std::nullopt;
    }
}

// Typing and erasing at the field's caret.
inline std::size_t caret_index(const FakeDesktop& desktop) {
    return desktop.text.size() - std::min(desktop.after_caret, desktop.text.size());
}
inline void insert_at_caret(FakeDesktop& desktop, char16_t unit) {
    desktop.text.insert(caret_index(desktop), 1, unit);
}
inline void erase_before_caret(FakeDesktop& desktop) {
    if (const std::size_t caret = caret_index(desktop); caret > 0) {
        desktop.text.erase(caret - 1, 1);
    }
}

// What the application does with one key-down that reaches it.
inline void application_receives(FakeDesktop& desktop, std::uint32_t vk, bool shift) {
    if (vk == VK_BACK) {
        erase_before_caret(desktop);
    } else if (vk == VK_RETURN) {
        insert_at_caret(desktop, u'\n');
    } else {
        KeyboardState state{};
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_CAPITAL] = desktop.keys.caps_lock_on ? 0x01 : 0;
        const KeyTranslation translation = fake_translate(vk, state);
        if (translation.result != 1) {
            return;
        }
        insert_at_caret(desktop, translation.units[0]);
    }
    changed_text(desktop);
}

// The user presses a key: it reaches the hook (whose event is returned, if
// any) and goes on to the application.
inline void keep_event(void* context, const KeyEvent& event) {
    static_cast<std::vector<KeyEvent>*>(context)->push_back(event);
}

inline std::optional<KeyEvent> press(FakeDesktop& desktop, KeyStroke stroke) {
    desktop.keys.shift_down = stroke.shift;
    const KeyboardHookCall call{HC_ACTION, WM_KEYDOWN, stroke.vk, stroke.vk, 0};
    std::vector<KeyEvent> sent;
    run_keyboard_hook(call, key_state_queries(desktop), self_input_gate, {&sent, &keep_event});
    std::optional<KeyEvent> event;
    if (!sent.empty()) {
        event = sent.front();
    }
    desktop.keys.shift_down = false;
    application_receives(desktop, stroke.vk, stroke.shift);
    return event;
}

// One record reaches the hook and, unless the hook drops it, the field.
inline void record_reaches_hook(FakeDesktop& desktop, const KeyboardInput& input) {
    const bool release = (input.flags & KEYEVENTF_KEYUP) != 0;
    const bool unicode_unit = (input.flags & KEYEVENTF_UNICODE) != 0;
    // Unicode units reach hooks as VK_PACKET, as on Windows.
    const KeyboardHookCall call{HC_ACTION, release ? WM_KEYUP : WM_KEYDOWN,
                                unicode_unit ? VK_PACKET : input.vk, input.scan, input.extra_info};
    const KeyboardHookOutcome outcome =
        run_keyboard_hook(call, key_state_queries(desktop), self_input_gate,
                          {&desktop.events_from_sent_input, &keep_event});
    if (outcome.swallow) {
        ++desktop.dropped_records;
        return;
    }
    if (release) {
        return;
    }
    if (unicode_unit) {
        insert_at_caret(desktop, static_cast<char16_t>(input.scan));
    } else if (input.vk == VK_BACK) {
        erase_before_caret(desktop);
    }
}

inline std::size_t fake_send_input(FakeDesktop& desktop, std::span<const KeyboardInput> inputs) {
    desktop.batches.emplace_back(inputs.begin(), inputs.end());
    if (std::function<void()> user = std::exchange(desktop.before_insert, nullptr)) {
        user();
    }
    const std::size_t inserted =
        desktop.insert_limit ? std::min(*desktop.insert_limit, inputs.size()) : inputs.size();
    for (std::size_t i = 0; i < inserted; ++i) {
        if (desktop.late_from && i >= *desktop.late_from) {
            desktop.late_records.push_back(inputs[i]);
        } else {
            record_reaches_hook(desktop, inputs[i]);
        }
    }
    changed_text(desktop);
    return inserted;
}

// The records held back by `late_from` reach the hook now.
inline void deliver_late_records(FakeDesktop& desktop) {
    for (const KeyboardInput& input : std::exchange(desktop.late_records, {})) {
        record_reaches_hook(desktop, input);
    }
    changed_text(desktop);
}

// The user clicks (or presses another button): the mouse hook's event (if any)
// is returned. A left click puts the field's caret at its start.
inline std::optional<KeyEvent> click(FakeDesktop& desktop, std::uintptr_t button = WM_LBUTTONDOWN) {
    std::vector<KeyEvent> sent;
    run_mouse_hook(HC_ACTION, button, self_input_gate, {&sent, &keep_event});
    if (button == WM_LBUTTONDOWN) {
        desktop.after_caret = desktop.text.size();
    }
    return sent.empty() ? std::nullopt : std::optional<KeyEvent>(sent.front());
}

inline std::optional<FocusContext> fake_query_focus(FakeDesktop& desktop) {
    ++desktop.focus_queries;
    if (std::function<void()> user = std::exchange(desktop.during_query, nullptr)) {
        user();
    }
    if (!desktop.has_focus) {
        return std::nullopt;
    }
    if (desktop.queries_until_shown > 0) {
        --desktop.queries_until_shown;
    } else {
        desktop.shown = desktop.text.substr(0, caret_index(desktop));
    }
    FocusAnswers answers;
    answers.password = desktop.password;
    const bool lost = desktop.text_lost > 0;
    desktop.text_lost -= lost ? 1 : 0;
    answers.text_found = desktop.text_readable && !desktop.password && !lost;
    answers.control_type = desktop.control_type;
    answers.has_value_pattern = desktop.has_value_pattern;
    answers.read_only = desktop.read_only;
    answers.name = desktop.element_name;

    FocusContext context;
    context.process_name = process_name_from_image_path(desktop.image_path);
    context.blocked = is_blocked(answers);
    context.element_window = desktop.element_window;
    context.runtime_id = desktop.runtime_id;
    context.composition_open = desktop.composition_open;
    if (answers.text_found) {
        const std::size_t limit = static_cast<std::size_t>(CONTEXT_LENGTH);
        const std::size_t first = desktop.shown.size() > limit ? desktop.shown.size() - limit : 0;
        context.text_before_caret =
            unicode::utf16_to_utf8(std::u16string_view(desktop.shown).substr(first));
    }
    return context;
}

// The backquote dead key before a vowel gives it with a grave accent (è, È),
// before a space the backquote alone, before another dead key nothing yet
// (-1), before anything else the backquote and that key's character.
inline KeyTranslation fake_compose(std::uint32_t vk, const KeyboardState& state) {
    const KeyTranslation next = fake_translate(vk, state);
    if (next.result != 1) {
        return next.result < 0 ? next : KeyTranslation{1, {u'`', 0, 0, 0}};
    }
    constexpr std::u16string_view PLAIN = u"aeiouAEIOU";
    constexpr std::u16string_view GRAVE =
        u"\u00e0\u00e8\u00ec\u00f2\u00f9\u00c0\u00c8\u00cc\u00d2\u00d9";
    if (const std::size_t at = PLAIN.find(next.units[0]); at != std::u16string_view::npos) {
        return KeyTranslation{1, {GRAVE[at], 0, 0, 0}};
    }
    if (next.units[0] == u' ') {
        return KeyTranslation{1, {u'`', 0, 0, 0}};
    }
    return KeyTranslation{2, {u'`', next.units[0], 0, 0}};
}

inline DesktopSeam make_fake_seam(FakeDesktop& desktop) {
    DesktopSeam seam;
    seam.foreground_window = [&desktop] { return desktop.foreground; };
    seam.keyboard_layout = [&desktop](WindowId) { return desktop.layout; };
    seam.key_character = [&desktop](std::uint32_t scan, KeyboardLayoutId layout) {
        ++desktop.key_character_queries;
        return fake_key_character(scan, layout);
    };
    seam.note_board = [&desktop](const std::string& name) { desktop.boards_noted.push_back(name); };
    seam.translate_key = [&desktop](std::uint32_t vk, std::uint32_t, const KeyboardState& state,
                                    KeyboardLayoutId layout) {
        desktop.last_layout_used = layout;
        return fake_translate(vk, state);
    };
    seam.compose_key = [&desktop](const DeadKeyPress&, std::uint32_t vk, std::uint32_t,
                                  const KeyboardState& state, KeyboardLayoutId layout) {
        desktop.last_layout_used = layout;
        return fake_compose(vk, state);
    };
    seam.focus_within = [&desktop](WindowId window) { return window == desktop.focused_window; };
    seam.query_focus = [&desktop] { return fake_query_focus(desktop); };
    seam.send_input = [&desktop](std::span<const KeyboardInput> inputs) {
        desktop.order.emplace_back("input");
        return fake_send_input(desktop, inputs);
    };
    seam.sleep_before_retry = [&desktop] { ++desktop.sleeps; };
    seam.save_fix_count = [&desktop](std::uint64_t count) {
        desktop.saved_counts.push_back(count);
    };
    seam.append_learned_lines = [&desktop](const std::filesystem::path&, std::string_view lines) {
        desktop.order.emplace_back("write");
        if (desktop.learned_write_error) {
            return std::make_error_code(*desktop.learned_write_error);
        }
        desktop.learned_file += lines;
        for (std::string_view rest = lines; !rest.empty();) {
            const std::size_t end = rest.find('\n');
            desktop.appended_words.emplace_back(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        return std::error_code();
    };
    seam.read_learned_file = [&desktop](const std::filesystem::path&) {
        return std::optional<std::string>(desktop.learned_file);
    };
    seam.replace_learned_file = [&desktop](const std::filesystem::path&, std::string_view content) {
        desktop.order.emplace_back("write");
        if (desktop.learned_write_error) {
            return std::make_error_code(*desktop.learned_write_error);
        }
        desktop.learned_file = content;
        ++desktop.learned_rewrites;
        return std::error_code();
    };
    seam.note_learned_by_undo = [&desktop](const std::string& word) {
        desktop.learned_by_undo.push_back(word);
    };
    seam.note_learned_save = [&desktop](std::vector<std::string> unsaved, std::string message) {
        desktop.unsaved_learned = std::move(unsaved);
        desktop.learned_messages.push_back(std::move(message));
    };
    seam.full_screen_app_running = [&desktop] {
        ++desktop.full_screen_queries;
        return desktop.full_screen;
    };
    seam.own_window_in_front = [&desktop] { return desktop.own_window; };
    seam.record_fix = [&desktop](RecentFix fix) { desktop.recent_fixes.push_back(std::move(fix)); };
    seam.now_ms = [&desktop] { return desktop.now_ms; };
    seam.announce_listening = [&desktop] { desktop.order.push_back("listening"); };
    seam.withdraw_fix = [&desktop](const std::string& typed, const std::string& fix) {
        if (!desktop.recent_fixes.empty() && desktop.recent_fixes.back().typed == typed &&
            desktop.recent_fixes.back().fix == fix) {
            desktop.recent_fixes.pop_back();
        }
    };
    return seam;
}

// No batch of an earlier test is still on its way through the gate.
inline void reset_gate() {
    self_input_gate.phase.store(GatePhase::Closed);
    self_input_gate.remaining.store(0);
}

// Forgets what has happened so far (the field keeps its text).
inline void clear_records(FakeDesktop& desktop) {
    desktop.batches.clear();
    desktop.events_from_sent_input.clear();
    desktop.saved_counts.clear();
    desktop.appended_words.clear();
    desktop.focus_queries = 0;
    desktop.sleeps = 0;
}

// The field's text as UTF-8, for readable assertions.
inline std::string field_text(const FakeDesktop& desktop) {
    return unicode::utf16_to_utf8(desktop.text);
}

} // namespace pellix::testing
