// The worker's desktop: the DesktopSeam slots filled with the Win32 calls,
// made on the worker thread inside its multithreaded COM apartment.
#include "worker/worker_thread_win32.hpp"

#include "base/text_file.hpp"
#include "base/win32_resource.hpp"
#include "context/focus_query_win32.hpp"
#include "context/full_screen.hpp"
#include "input/input_hooks_win32.hpp"
#include "input/self_input_gate.hpp"
#include "state/fix_count.hpp"
#include "state/followed_board.hpp"
#include "state/learned_news.hpp"
#include "state/learned_words.hpp"
#include "state/recent_fixes.hpp"
#include "worker/correction_output.hpp"
#include "worker/worker_loop.hpp"

#include <objbase.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pellix {

namespace {

// Not in every SDK's headers; Windows 10 1803 and later know it.
constexpr DWORD HIGH_RESOLUTION_TIMER_FLAG = 0x00000002;
constexpr LONGLONG RETRY_WAIT_100NS = 20 * 10'000; // 20 ms

HWND to_window(WindowId window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

WindowId foreground_window() {
    return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(GetForegroundWindow()));
}

KeyboardLayoutId keyboard_layout(WindowId window) {
    const DWORD thread = GetWindowThreadProcessId(to_window(window), nullptr);
    return static_cast<KeyboardLayoutId>(
        reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(thread)));
}

// The keyboard focus is the focused window of the foreground window's thread.
bool focus_within(WindowId window) {
    const HWND target = to_window(window);
    const HWND foreground = GetForegroundWindow();
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (foreground == nullptr ||
        !GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info) ||
        info.hwndFocus == nullptr) {
        return false;
    }
    return info.hwndFocus == target || IsChild(target, info.hwndFocus) != FALSE;
}

KeyTranslation translate_key(std::uint32_t vk_code, std::uint32_t scan_code,
                             const KeyboardState& state, KeyboardLayoutId layout) {
    constexpr UINT KEEP_KEYBOARD_STATE = 4;
    std::array<wchar_t, 4> units{};
    KeyTranslation translation;
    translation.result = ToUnicodeEx(vk_code, scan_code, state.data(), units.data(),
                                     static_cast<int>(units.size()), KEEP_KEYBOARD_STATE,
                                     reinterpret_cast<HKL>(static_cast<std::uintptr_t>(layout)));
    std::copy(units.begin(), units.end(), translation.units.begin());
    return translation;
}

// The dead key goes into this thread's own keyboard state (no flag 4) and the
// next key reads it out, as the application's thread does with its own: the
// layout's tables decide what the two make. After a key that reads nothing
// out (a second dead key, a key without a character) an accent is still
// stored: a space reads it out, so that the next dead key starts afresh.
KeyTranslation compose_key(const DeadKeyPress& dead, std::uint32_t vk_code, std::uint32_t scan_code,
                           const KeyboardState& state, KeyboardLayoutId layout) {
    const HKL hkl = reinterpret_cast<HKL>(static_cast<std::uintptr_t>(layout));
    std::array<wchar_t, 4> units{};
    ToUnicodeEx(dead.vk_code, dead.scan_code, dead.state.data(), units.data(),
                static_cast<int>(units.size()), 0, hkl);
    KeyTranslation translation;
    translation.result = ToUnicodeEx(vk_code, scan_code, state.data(), units.data(),
                                     static_cast<int>(units.size()), 0, hkl);
    std::copy(units.begin(), units.end(), translation.units.begin());
    if (translation.result <= 0) {
        constexpr UINT SPACE_SCAN_CODE = 0x39;
        const KeyboardState plain{};
        std::array<wchar_t, 4> spare{};
        ToUnicodeEx(VK_SPACE, SPACE_SCAN_CODE, plain.data(), spare.data(),
                    static_cast<int>(spare.size()), 0, hkl);
    }
    return translation;
}

// The unshifted character of the key: MapVirtualKeyEx gives a letter key's
// character in capitals, and a dead key's with the top bit set.
char32_t key_character(std::uint32_t scan_code, KeyboardLayoutId layout) {
    const HKL hkl = reinterpret_cast<HKL>(static_cast<std::uintptr_t>(layout));
    const UINT vk = MapVirtualKeyExW(scan_code, MAPVK_VSC_TO_VK, hkl);
    if (vk == 0) {
        return U'\0';
    }
    const UINT c = MapVirtualKeyExW(vk, MAPVK_VK_TO_CHAR, hkl);
    return (c & 0x80000000U) != 0 ? U'\0' : static_cast<char32_t>(c & 0xFFFFU);
}

} // namespace

// One SendInput call for the whole batch; the number inserted goes back to
// the caller, which treats a partial batch as not typed.
std::size_t send_keyboard_inputs(std::span<const KeyboardInput> inputs) {
    std::vector<INPUT> records(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        records[i].type = INPUT_KEYBOARD;
        records[i].ki.wVk = inputs[i].vk;
        records[i].ki.wScan = inputs[i].scan;
        records[i].ki.dwFlags = inputs[i].flags;
        records[i].ki.time = inputs[i].time;
        records[i].ki.dwExtraInfo = static_cast<ULONG_PTR>(inputs[i].extra_info);
    }
    return SendInput(static_cast<UINT>(records.size()), records.data(), sizeof(INPUT));
}

namespace {

// A high-resolution waitable timer where the system has one (a plain
// Sleep(20) may last up to a whole 15.6 ms scheduler tick longer).
unique_handle make_retry_timer() {
    HANDLE timer =
        CreateWaitableTimerExW(nullptr, nullptr, HIGH_RESOLUTION_TIMER_FLAG, TIMER_ALL_ACCESS);
    if (timer == nullptr) {
        timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    return unique_handle(timer);
}

void wait_before_retry(HANDLE timer) {
    if (timer != nullptr) {
        LARGE_INTEGER due{};
        due.QuadPart = -RETRY_WAIT_100NS; // relative
        if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(timer, INFINITE);
            return;
        }
    }
    Sleep(20);
}

// The hook counts the batch through on the hooks' thread and signals its last
// keystroke. The wait is bounded for a hook that is gone (shutdown) or that
// the system skipped after its time-out.
void await_self_input() {
    constexpr ULONGLONG WAIT_MS = 1000;
    const ULONGLONG deadline = GetTickCount64() + WAIT_MS;
    while (!batch_seen(self_input_gate)) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            return;
        }
        WaitForSingleObject(self_input_seen_event(), static_cast<DWORD>(deadline - now));
    }
}

// A manual-reset event named for this process ("Local\\Pellix.Listening.<id>",
// the id in decimal), made set once the worker has got to the event the UI
// thread sends after installing the hooks: from then on every key typed is
// heard and handled. Tools that start Pellix (the test suites) wait for it;
// nothing in Pellix reads it.
unique_handle make_listening_event() {
    const std::wstring name = L"Local\\Pellix.Listening." + std::to_wstring(GetCurrentProcessId());
    return unique_handle(CreateEventW(nullptr, TRUE, TRUE, name.c_str()));
}

} // namespace

void run_worker_thread(EventReceiver receiver, Engine engine, std::filesystem::path learned_path) {
    // The result does not matter: without COM the focus query answers nothing
    // and every correction attempt gives up, while words are still tracked.
    // Declared first, so the focus query's objects are released before it goes.
    const com_apartment apartment(COINIT_MULTITHREADED);
    const unique_handle retry_timer = make_retry_timer();
    unique_handle listening;

    DesktopSeam seam;
    seam.foreground_window = &foreground_window;
    seam.keyboard_layout = &keyboard_layout;
    seam.translate_key = &translate_key;
    seam.compose_key = &compose_key;
    seam.key_character = &key_character;
    seam.note_board = [](const std::string& name) { note_followed_board(followed_board, name); };
    seam.focus_within = &focus_within;
    seam.query_focus = make_focus_query();
    seam.send_input = &send_keyboard_inputs;
    seam.sleep_before_retry = [timer = retry_timer.get()] { wait_before_retry(timer); };
    seam.await_self_input = &await_self_input;
    seam.save_fix_count = [](std::uint64_t count) { save_fix_count(count); };
    seam.append_learned_lines = &append_learned_lines;
    seam.read_learned_file = &read_learned_file;
    seam.replace_learned_file = &replace_file;
    seam.note_learned_by_undo = [](const std::string& word) {
        note_learned_by_undo(learned_news, word);
    };
    seam.note_learned_save = [](std::vector<std::string> unsaved, std::string message) {
        note_learned_save(learned_news, std::move(unsaved), std::move(message));
    };
    seam.full_screen_app_running = &full_screen_app_running;
    seam.own_window_in_front = [] {
        DWORD process = 0;
        if (const HWND front = GetForegroundWindow(); front != nullptr) {
            GetWindowThreadProcessId(front, &process);
        }
        return process != 0 && process == GetCurrentProcessId();
    };
    seam.record_fix = [](RecentFix fix) {
        fix.unix_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
        record_fix(recent_fixes, std::move(fix));
    };
    seam.withdraw_fix = [](const std::string& typed, const std::string& fix) {
        withdraw_fix(recent_fixes, typed, fix);
    };
    seam.now_ms = &steady_now_ms;
    seam.announce_listening = [&listening] {
        if (!listening) {
            listening = make_listening_event();
        }
    };

    run_worker(std::move(receiver), std::move(engine), std::move(learned_path), seam);
}

} // namespace pellix
