// The hook procedures only gather the hook data, let run_keyboard_hook and
// run_mouse_hook decide and send, and pass the input on. Nothing here waits
// for the worker, touches a file or a window, or can fail. Their thread pumps
// messages for them and, on a timer, re-installs both when keys go by that the
// keyboard hook was not called for, or other input that neither heard of.
#include "input/input_hooks_win32.hpp"

#include "base/win32_resource.hpp"
#include "input/event_sender.hpp"
#include "input/hook_procedure.hpp"
#include "input/hook_watchdog.hpp"
#include "input/key_event.hpp"
#include "input/self_input_gate.hpp"
#include "input/unheard_keys_win32.hpp"

#include <atomic>
#include <cstdint>

namespace pellix {

namespace {

// Owned by the hooks' thread, which installs, re-installs and removes them.
unique_hhook keyboard_hook;
unique_hhook mouse_hook;
// GetTickCount of the latest call of each hook, and the time of the latest
// raw keyboard input the UI thread handled (valid once `raw_key_seen` is set).
std::atomic<std::uint32_t> last_keyboard_hook_ms{0};
std::atomic<std::uint32_t> last_mouse_hook_ms{0};
std::atomic<std::uint32_t> last_raw_key_ms{0};
std::atomic<bool> raw_key_seen{false};

struct HookThread {
    unique_handle thread;
    DWORD id = 0;
};
HookThread hook_thread; // the UI thread's, which starts and ends it

std::int16_t async_key_state(void*, int vk) {
    return GetAsyncKeyState(vk);
}
std::int16_t key_state(void*, int vk) {
    return GetKeyState(vk);
}

std::uint64_t foreground_window(void*) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(GetForegroundWindow()));
}

constexpr KeyStateQueries SYSTEM_KEY_STATES{nullptr, &async_key_state, &key_state,
                                            &foreground_window};

void send_to_channel(void*, const KeyEvent& event) {
    send_event(event);
}

constexpr EventSink PROGRAM_SINK{nullptr, &send_to_channel};

void note_hook_call(std::atomic<std::uint32_t>& last_call) {
    last_call.store(GetTickCount(), std::memory_order_relaxed);
}

// Both hooks count as called now: after an install, only input from here on
// can show them missing.
void note_hooks_installed() {
    note_hook_call(last_keyboard_hook_ms);
    note_hook_call(last_mouse_hook_ms);
}

HookInstallResult install_hooks(HINSTANCE module) {
    keyboard_hook.reset(SetWindowsHookExW(WH_KEYBOARD_LL, &keyboard_hook_proc, module, 0));
    if (!keyboard_hook) {
        return HookInstallResult::KeyboardFailed;
    }
    mouse_hook.reset(SetWindowsHookExW(WH_MOUSE_LL, &mouse_hook_proc, module, 0));
    if (!mouse_hook) {
        return HookInstallResult::MouseFailed;
    }
    return HookInstallResult::Installed;
}

// Input the hooks were not called for: the system has dropped them. Removing
// what is left and installing both again puts them back; a failure is tried
// again at the next look. The keys typed meanwhile reached the applications
// unheard, so the word in progress is not the one on the screen.
void watch_hooks(HINSTANCE module) {
    LASTINPUTINFO input{};
    input.cbSize = sizeof(input);
    if (!GetLastInputInfo(&input)) {
        return;
    }
    InputTimes times;
    times.last_input_ms = input.dwTime;
    if (raw_key_seen.load(std::memory_order_acquire)) {
        times.last_raw_key_ms = last_raw_key_ms.load(std::memory_order_relaxed);
    }
    times.last_keyboard_hook_ms = last_keyboard_hook_ms.load(std::memory_order_relaxed);
    times.last_mouse_hook_ms = last_mouse_hook_ms.load(std::memory_order_relaxed);
    if (!hooks_missed_input(times)) {
        return;
    }
    keyboard_hook.reset();
    mouse_hook.reset();
    install_hooks(module);
    note_hooks_installed();
    send_event(missed_event());
}

struct HookThreadStart {
    HINSTANCE module = nullptr;
    HANDLE ready = nullptr;
    HookInstallResult result = HookInstallResult::KeyboardFailed;
    DWORD error = 0;
};

DWORD WINAPI run_hook_thread(LPVOID parameter) {
    auto* start = static_cast<HookThreadStart*>(parameter);
    const HINSTANCE module = start->module;
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the queue the hook calls come through
    // A hook that waits for the processor holds up every key of the desktop.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    note_hooks_installed();
    const HookInstallResult result = install_hooks(module);
    start->result = result;
    start->error = GetLastError();
    SetEvent(start->ready); // `start` is the starter's again from here
    if (result != HookInstallResult::Installed) {
        keyboard_hook.reset();
        return 0;
    }
    const UINT_PTR timer = SetTimer(nullptr, 0, HOOK_WATCH_PERIOD_MS, nullptr);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER) {
            watch_hooks(module);
        }
    }
    KillTimer(nullptr, timer);
    keyboard_hook.reset();
    mouse_hook.reset();
    return 0;
}

} // namespace

HANDLE self_input_seen_event() {
    static const unique_handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    return event.get();
}

void note_raw_keyboard_input(std::uint32_t time_ms) {
    last_raw_key_ms.store(time_ms, std::memory_order_relaxed);
    raw_key_seen.store(true, std::memory_order_release);
}

LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM wparam, LPARAM lparam) {
    note_hook_call(last_keyboard_hook_ms);
    if (code == HC_ACTION && lparam != 0) {
        const auto* data = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
        const KeyboardHookCall call{code, static_cast<std::uintptr_t>(wparam), data->vkCode,
                                    data->scanCode, static_cast<std::uint64_t>(data->dwExtraInfo)};
        const KeyboardHookOutcome outcome =
            run_keyboard_hook(call, SYSTEM_KEY_STATES, self_input_gate, PROGRAM_SINK);
        if (outcome.batch_seen) {
            SetEvent(self_input_seen_event());
        }
        if (outcome.heard) {
            post_heard_key(data->vkCode);
        }
        if (outcome.swallow) {
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK mouse_hook_proc(int code, WPARAM wparam, LPARAM lparam) {
    note_hook_call(last_mouse_hook_ms);
    run_mouse_hook(code, static_cast<std::uintptr_t>(wparam), self_input_gate, PROGRAM_SINK);
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

HookInstallResult install_input_hooks(HINSTANCE module) {
    const unique_handle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ready) {
        return HookInstallResult::KeyboardFailed;
    }
    HookThreadStart start;
    start.module = module;
    start.ready = ready.get();
    DWORD id = 0;
    unique_handle thread(CreateThread(nullptr, 0, &run_hook_thread, &start, 0, &id));
    if (!thread) {
        return HookInstallResult::KeyboardFailed;
    }
    WaitForSingleObject(ready.get(), INFINITE);
    if (start.result != HookInstallResult::Installed) {
        WaitForSingleObject(thread.get(), INFINITE);
        SetLastError(start.error);
        return start.result;
    }
    hook_thread.thread = std::move(thread);
    hook_thread.id = id;
    return HookInstallResult::Installed;
}

void remove_input_hooks() {
    if (!hook_thread.thread) {
        return;
    }
    PostThreadMessageW(hook_thread.id, WM_QUIT, 0, 0);
    WaitForSingleObject(hook_thread.thread.get(), INFINITE);
    hook_thread.thread.reset();
}

} // namespace pellix
