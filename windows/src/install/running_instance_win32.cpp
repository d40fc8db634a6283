// The running instance is told to close through its tray window, which shuts
// it down in order. Its window goes first and the process ends a little later
// (the worker finishes, the hooks go), and only then are its files free; so
// what is left of the time for the window is spent waiting for the process.
// The caller relies on the copy retries if it is slower still.
#include "install/install_win32.hpp"

#include "base/win32_resource.hpp"

#include <windows.h>

namespace pellix {
namespace {

constexpr wchar_t TRAY_WINDOW_CLASS[] = L"PellixTray";
constexpr int CLOSE_CHECKS = 50;
constexpr DWORD CLOSE_CHECK_INTERVAL_MS = 100;
constexpr DWORD AFTER_CLOSE_WAIT_MS = 300; // lets the process finish exiting

} // namespace

bool close_running_instance() {
    const HWND window = FindWindowW(TRAY_WINDOW_CLASS, nullptr);
    if (window == nullptr) {
        return false;
    }
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    const unique_handle process(process_id != 0 ? OpenProcess(SYNCHRONIZE, FALSE, process_id)
                                                : nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    int check = 0;
    while (check < CLOSE_CHECKS) {
        Sleep(CLOSE_CHECK_INTERVAL_MS);
        ++check;
        if (FindWindowW(TRAY_WINDOW_CLASS, nullptr) == nullptr) {
            break;
        }
    }
    if (process) {
        WaitForSingleObject(process.get(),
                            static_cast<DWORD>(CLOSE_CHECKS - check) * CLOSE_CHECK_INTERVAL_MS);
    }
    Sleep(AFTER_CLOSE_WAIT_MS);
    return true;
}

} // namespace pellix
