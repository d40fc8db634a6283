// File: main/input_hooks_win32.cpp
// The hook procedures only gather the hook data and the key states, let
// hook_decision say what event (if any) the call makes, hand it to the
// channel and pass the input on; the program's own keystrokes go through
// self_input_gate, which may drop them. Nothing here waits for the worker,
// touches a file or a window, or can fail.
#include "main/input_hooks_win32.hpp"

#include "main/event_sender.hpp"
#include "main/hook_decision.hpp"
#include "main/key_event.hpp"
#include "main/self_input_gate.hpp"
#include "main/win32_resource.hpp"

namespace pellix {

namespace {

// Owned by the UI thread, which installs and removes them.
unique_hhook keyboard_hook;
unique_hhook mouse_hook;

std::int16_t async_key_state(void*, int vk) {
    return GetAsyncKeyState(vk);
}
std::int16_t key_state(void*, int vk) {
    return GetKeyState(vk);
}

constexpr KeyStateQueries SYSTEM_KEY_STATES{nullptr, &async_key_state, &key_state};

} // namespace

HANDLE self_input_seen_event() {
    static const unique_handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    return event.get();
}

LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION && lparam != 0) {
        const auto* data = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
        const KeyboardHookCall call{code, static_cast<std::uintptr_t>(wparam), data->vkCode,
                                    data->scanCode, static_cast<std::uint64_t>(data->dwExtraInfo)};
        if (call.extra_info == SELF_INPUT_MARKER) {
            const SelfKeystroke seen = pass_self_keystroke(self_input_gate);
            if (seen.last) {
                SetEvent(self_input_seen_event());
            }
            if (seen.drop) {
                // Ours, overtaken by a key of the user's: the application never gets it.
                return 1;
            }
        } else if (const auto event = keyboard_hook_event(call, SYSTEM_KEY_STATES)) {
            send_event(*event);
            note_user_key(self_input_gate);
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK mouse_hook_proc(int code, WPARAM wparam, LPARAM lparam) {
    if (const auto event = mouse_hook_event(code, static_cast<std::uintptr_t>(wparam))) {
        send_event(*event);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

HookInstallResult install_input_hooks(HINSTANCE module) {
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

void remove_input_hooks() {
    keyboard_hook.reset();
    mouse_hook.reset();
}

} // namespace pellix
