// File: main/input_hooks_win32.cpp
// Placeholder until the hooks are built.
#include "main/input_hooks_win32.hpp"

namespace pellix {

LRESULT CALLBACK keyboard_hook_proc(int code, WPARAM wparam, LPARAM lparam) {
    return CallNextHookEx(nullptr, code, wparam, lparam);
}
LRESULT CALLBACK mouse_hook_proc(int code, WPARAM wparam, LPARAM lparam) {
    return CallNextHookEx(nullptr, code, wparam, lparam);
}
HookInstallResult install_input_hooks(HINSTANCE) {
    return HookInstallResult::Installed;
}
void remove_input_hooks() {}

} // namespace pellix
