// File: main/input_hooks_win32.hpp
// The low-level keyboard and mouse hooks of the UI thread.
#pragma once

#include <windows.h>

namespace pellix {

LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK mouse_hook_proc(int code, WPARAM wparam, LPARAM lparam);

enum class HookInstallResult { Installed, KeyboardFailed, MouseFailed };

// Installs the keyboard hook, then the mouse hook (thread id 0, this module).
HookInstallResult install_input_hooks(HINSTANCE module);

// Removes the keyboard hook, then the mouse hook; failures are ignored.
void remove_input_hooks();

// Set by the keyboard hook when the last keystroke of a batch sent through
// self_input_gate has reached it (an auto-reset event, for the worker).
HANDLE self_input_seen_event();

} // namespace pellix
