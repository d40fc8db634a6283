// The low-level keyboard and mouse hooks, on a thread of their own that does
// nothing but pump for them and watch that they stay installed. A hook is
// called on the thread that installed it, and only while that thread takes
// messages; the system skips, and may remove, a hook that keeps input waiting
// longer than its time-out. No window, file or device work can delay them there.
#pragma once

#include <windows.h>

#include <cstdint>

namespace pellix {

LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK mouse_hook_proc(int code, WPARAM wparam, LPARAM lparam);

enum class HookInstallResult { Installed, KeyboardFailed, MouseFailed };

// Starts the hooks' thread, which installs the keyboard hook, then the mouse
// hook (thread id 0, this module), and returns once both are in. On a failure
// the thread has ended, and GetLastError gives the failed call's error.
HookInstallResult install_input_hooks(HINSTANCE module);

// Removes the keyboard hook, then the mouse hook, and ends their thread;
// failures are ignored. Once it returns, no hook sends another event.
void remove_input_hooks();

// Called by the UI thread for every raw keyboard input (WM_INPUT), with the
// time the input was made (GetMessageTime): the watchdog judges the keyboard
// hook by it.
void note_raw_keyboard_input(std::uint32_t time_ms);

// Set by the keyboard hook when the last keystroke of a batch sent through
// self_input_gate has reached it (an auto-reset event, for the worker).
HANDLE self_input_seen_event();

} // namespace pellix
