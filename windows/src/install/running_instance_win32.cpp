// File: install/running_instance_win32.cpp
// The running instance is told to close through its tray window, which shuts
// it down in order; the caller then relies on the copy retries if it is slow.
#include "install/install_win32.hpp"

#include <windows.h>

namespace pellix {
namespace {

constexpr wchar_t TRAY_WINDOW_CLASS[] = L"PellixTray";
constexpr int CLOSE_CHECKS = 50;
constexpr DWORD CLOSE_CHECK_INTERVAL_MS = 100;
constexpr DWORD AFTER_CLOSE_WAIT_MS = 300; // lets the process finish exiting

} // namespace

void close_running_instance() {
    const HWND window = FindWindowW(TRAY_WINDOW_CLASS, nullptr);
    if (window == nullptr) {
        return;
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    for (int check = 0; check < CLOSE_CHECKS; ++check) {
        Sleep(CLOSE_CHECK_INTERVAL_MS);
        if (FindWindowW(TRAY_WINDOW_CLASS, nullptr) == nullptr) {
            break;
        }
    }
    Sleep(AFTER_CLOSE_WAIT_MS);
}

} // namespace pellix
