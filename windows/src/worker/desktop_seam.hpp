// Everything the worker needs from the desktop, as a plain record of
// functions: the Windows program fills it with the real calls, tests with a
// fake desktop. Windows and keyboard layouts cross it as opaque integers, so
// this header stays free of <windows.h>.
#pragma once

#include "context/focus_context.hpp"
#include "state/recent_fixes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace pellix {

using WindowId = std::uint64_t;         // HWND value; 0 is no window
using KeyboardLayoutId = std::uint64_t; // HKL value

// One synthetic keystroke, the fields of a keyboard INPUT record.
struct KeyboardInput {
    std::uint16_t vk = 0;
    std::uint16_t scan = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uint64_t extra_info = 0;
};

// What ToUnicodeEx gave: its result code (-1 dead key, 0 no character, n
// units written) and up to four UTF-16 units.
struct KeyTranslation {
    int result = 0;
    std::array<char16_t, 4> units{};
};

using KeyboardState = std::array<std::uint8_t, 256>;

// A dead key as it was pressed (an accent waiting for its letter).
struct DeadKeyPress {
    std::uint32_t vk_code = 0;
    std::uint32_t scan_code = 0;
    KeyboardState state{};
};

struct DesktopSeam {
    // GetForegroundWindow.
    std::function<WindowId()> foreground_window;
    // The keyboard layout of the thread that owns the window.
    std::function<KeyboardLayoutId(WindowId window)> keyboard_layout;
    // ToUnicodeEx with a 4-unit buffer and flags 4 (keyboard state unchanged).
    std::function<KeyTranslation(std::uint32_t vk_code, std::uint32_t scan_code,
                                 const KeyboardState& state, KeyboardLayoutId layout)>
        translate_key;
    // The key after a dead key, as the application reads it: the accented
    // letter (result 1), or the accent and the key's own character (2) where
    // they do not combine; -1 for a second dead key. The dead key's state is
    // the worker thread's own, left empty afterwards.
    std::function<KeyTranslation(const DeadKeyPress& dead, std::uint32_t vk_code,
                                 std::uint32_t scan_code, const KeyboardState& state,
                                 KeyboardLayoutId layout)>
        compose_key;
    // The character the key of this scan code types in the layout without
    // Shift (MapVirtualKeyEx to its virtual key, then to its character);
    // 0 when it types none.
    std::function<char32_t(std::uint32_t scan_code, KeyboardLayoutId layout)> key_character;
    // Tells the tray which board the engine now follows ("QWERTZ").
    std::function<void(const std::string& board_name)> note_board;
    // Whether the keyboard focus (the focused window of the foreground thread)
    // is `window` or a window inside it.
    std::function<bool(WindowId window)> focus_within;
    // The focused element; nothing when there is none (or no automation).
    std::function<std::optional<FocusContext>()> query_focus;
    // One SendInput call; returns how many records were inserted.
    std::function<std::size_t(std::span<const KeyboardInput> inputs)> send_input;
    // Waits about 20 milliseconds between context reads.
    std::function<void()> sleep_before_retry;
    // Waits until the keyboard hook has seen every keystroke of the batch just
    // sent (batch_seen on self_input_gate), a second at most.
    std::function<void()> await_self_input;
    // Rewrites the statistics file with the count; failures are silent.
    std::function<void(std::uint64_t count)> save_fix_count;
    // The learned-words file (state/learned_words): appends lines of
    // lowercased words, whole or not at all; its bytes (empty when missing,
    // nothing when unreadable); replaced whole by rename. The errors say why.
    std::function<std::error_code(const std::filesystem::path& learned_path,
                                  std::string_view lines)>
        append_learned_lines;
    std::function<std::optional<std::string>(const std::filesystem::path& learned_path)>
        read_learned_file;
    std::function<std::error_code(const std::filesystem::path& learned_path,
                                  std::string_view content)>
        replace_learned_file;
    // What the words window is told (state/learned_news): a word an undo
    // taught, and after a write the learned words the file still lacks and
    // what to say about it.
    std::function<void(const std::string& word)> note_learned_by_undo;
    std::function<void(std::vector<std::string> unsaved, std::string message)> note_learned_save;
    // Whether a full-screen Direct3D application or presentation mode is on
    // (full_screen_blocks_fixing), asked only when a word could be fixed.
    std::function<bool()> full_screen_app_running;
    // Whether the foreground window is one of Pellix's own (its words window's
    // boxes take words exactly as typed).
    std::function<bool()> own_window_in_front;
    // Puts a fix typed just now into the list of recent fixes, stamped with
    // the time; withdraws it again when the user undid it at once.
    std::function<void(RecentFix fix)> record_fix;
    std::function<void(const std::string& typed, const std::string& fix)> withdraw_fix;
    // A steady clock in milliseconds.
    std::function<std::uint64_t()> now_ms;
    // Tells other programs that keys typed from now on are heard and handled
    // (the hooks are in and the worker has got through everything before).
    std::function<void()> announce_listening;
};

// Calls that tolerate an empty slot with the most cautious answer.
inline WindowId seam_foreground_window(const DesktopSeam& seam) {
    return seam.foreground_window ? seam.foreground_window() : 0;
}
inline KeyboardLayoutId seam_keyboard_layout(const DesktopSeam& seam, WindowId window) {
    return seam.keyboard_layout ? seam.keyboard_layout(window) : 0;
}
inline KeyTranslation seam_translate_key(const DesktopSeam& seam, std::uint32_t vk_code,
                                         std::uint32_t scan_code, const KeyboardState& state,
                                         KeyboardLayoutId layout) {
    return seam.translate_key ? seam.translate_key(vk_code, scan_code, state, layout)
                              : KeyTranslation{};
}
inline KeyTranslation seam_compose_key(const DesktopSeam& seam, const DeadKeyPress& dead,
                                       std::uint32_t vk_code, std::uint32_t scan_code,
                                       const KeyboardState& state, KeyboardLayoutId layout) {
    return seam.compose_key ? seam.compose_key(dead, vk_code, scan_code, state, layout)
                            : KeyTranslation{};
}
inline char32_t seam_key_character(const DesktopSeam& seam, std::uint32_t scan_code,
                                   KeyboardLayoutId layout) {
    return seam.key_character ? seam.key_character(scan_code, layout) : U'\0';
}
inline void seam_note_board(const DesktopSeam& seam, const std::string& board_name) {
    if (seam.note_board) {
        seam.note_board(board_name);
    }
}
inline bool seam_focus_within(const DesktopSeam& seam, WindowId window) {
    return seam.focus_within && seam.focus_within(window);
}
inline std::optional<FocusContext> seam_query_focus(const DesktopSeam& seam) {
    return seam.query_focus ? seam.query_focus() : std::nullopt;
}
inline std::size_t seam_send_input(const DesktopSeam& seam, std::span<const KeyboardInput> inputs) {
    return seam.send_input ? seam.send_input(inputs) : 0;
}
inline void seam_sleep_before_retry(const DesktopSeam& seam) {
    if (seam.sleep_before_retry) {
        seam.sleep_before_retry();
    }
}
inline void seam_await_self_input(const DesktopSeam& seam) {
    if (seam.await_self_input) {
        seam.await_self_input();
    }
}
inline void seam_save_fix_count(const DesktopSeam& seam, std::uint64_t count) {
    if (seam.save_fix_count) {
        seam.save_fix_count(count);
    }
}
inline std::error_code seam_append_learned_lines(const DesktopSeam& seam,
                                                 const std::filesystem::path& learned_path,
                                                 std::string_view lines) {
    return seam.append_learned_lines ? seam.append_learned_lines(learned_path, lines)
                                     : std::error_code();
}
inline std::optional<std::string>
seam_read_learned_file(const DesktopSeam& seam, const std::filesystem::path& learned_path) {
    return seam.read_learned_file ? seam.read_learned_file(learned_path) : std::string();
}
inline std::error_code seam_replace_learned_file(const DesktopSeam& seam,
                                                 const std::filesystem::path& learned_path,
                                                 std::string_view content) {
    return seam.replace_learned_file ? seam.replace_learned_file(learned_path, content)
                                     : std::error_code();
}
inline void seam_note_learned_by_undo(const DesktopSeam& seam, const std::string& word) {
    if (seam.note_learned_by_undo) {
        seam.note_learned_by_undo(word);
    }
}
inline void seam_note_learned_save(const DesktopSeam& seam, std::vector<std::string> unsaved,
                                   std::string message) {
    if (seam.note_learned_save) {
        seam.note_learned_save(std::move(unsaved), std::move(message));
    }
}
inline bool seam_full_screen_app_running(const DesktopSeam& seam) {
    return seam.full_screen_app_running && seam.full_screen_app_running();
}
inline bool seam_own_window_in_front(const DesktopSeam& seam) {
    return seam.own_window_in_front && seam.own_window_in_front();
}
inline void seam_record_fix(const DesktopSeam& seam, RecentFix fix) {
    if (seam.record_fix) {
        seam.record_fix(std::move(fix));
    }
}
inline void seam_withdraw_fix(const DesktopSeam& seam, const std::string& typed,
                              const std::string& fix) {
    if (seam.withdraw_fix) {
        seam.withdraw_fix(typed, fix);
    }
}

// Without a clock no time passes.
inline std::uint64_t seam_now_ms(const DesktopSeam& seam) {
    return seam.now_ms ? seam.now_ms() : 0;
}
inline void seam_announce_listening(const DesktopSeam& seam) {
    if (seam.announce_listening) {
        seam.announce_listening();
    }
}

} // namespace pellix
