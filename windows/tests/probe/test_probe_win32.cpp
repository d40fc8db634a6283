// pellix-test-probe.exe: answers the end-to-end suites' questions about
// windows, which the X display cannot answer (it knows no Win32 classes).
//
//   find <class> [<title>]      prints the first matching top-level window
//                               ("0x..." handle, its visibility, then the id of
//                               its process) and exits 0, or exits 1 when there
//                               is none
//   post <class> <message> [<wparam> [<lparam>]]
//                               posts the message (decimal or 0x hex) to the
//                               first window of that class; exit 1 if none
//   foreground                  prints the foreground window's class and title
//   listening                   exits 0, printing its process id, when the
//                               Pellix whose tray window exists says it is
//                               listening (its event Local\Pellix.Listening.<id>
//                               is set: hooks in, worker through its start);
//                               1 before that, or with no tray window
//   swallow-keys <ms> <ready file>
//                               installs a low-level keyboard hook that keeps
//                               every key from every program for <ms>
//                               milliseconds (as a stuck or hostile hook
//                               installed later than the others would),
//                               creates <ready file> once it is in, and exits
//   divert-keys <count> <folder>
//                               installs a low-level keyboard hook that keeps
//                               the next <count> letter keys from every later
//                               hook and hands each to the focused window as
//                               its character (as keys that reach an
//                               application past a hook the system skipped),
//                               creates <folder>\ready once it is in and
//                               <folder>\done once all are handed on, and exits
//   delay-marked <ms> <folder>  installs a low-level keyboard hook that keeps
//                               back every keystroke carrying Pellix's marker
//                               (creating <folder>\held at the first), sends
//                               them again in their order, marker and all,
//                               <ms> milliseconds after the first, creates
//                               <folder>\resent and exits: the program's own
//                               keystrokes reach its hook that much later
//
// Exit code 2 means the arguments were wrong.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <string>
#include <vector>

namespace {

unsigned long long number(const wchar_t* text) {
    return std::wcstoull(text, nullptr, 0);
}

void print_utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    std::fputs(out.c_str(), stdout);
}

int find(int count, wchar_t** arguments) {
    const HWND window = FindWindowW(arguments[2], count > 3 ? arguments[3] : nullptr);
    if (!window) {
        return 1;
    }
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    std::printf(
        "0x%llx %s %lu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
        IsWindowVisible(window) ? "visible" : "hidden", static_cast<unsigned long>(process_id));
    return 0;
}

int post(int count, wchar_t** arguments) {
    if (count < 4) {
        return 2;
    }
    const HWND window = FindWindowW(arguments[2], nullptr);
    if (!window) {
        return 1;
    }
    const auto message = static_cast<UINT>(number(arguments[3]));
    const auto wparam = static_cast<WPARAM>(count > 4 ? number(arguments[4]) : 0);
    const auto lparam = static_cast<LPARAM>(count > 5 ? number(arguments[5]) : 0);
    return PostMessageW(window, message, wparam, lparam) ? 0 : 1;
}

int listening() {
    const HWND tray = FindWindowW(L"PellixTray", nullptr);
    DWORD process_id = 0;
    if (tray == nullptr || GetWindowThreadProcessId(tray, &process_id) == 0 || process_id == 0) {
        return 1;
    }
    const std::wstring name = L"Local\\Pellix.Listening." + std::to_wstring(process_id);
    const HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
    if (event == nullptr) {
        return 1;
    }
    const bool set = WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
    CloseHandle(event);
    if (!set) {
        return 1;
    }
    std::printf("%lu\n", static_cast<unsigned long>(process_id));
    return 0;
}

int foreground() {
    const HWND window = GetForegroundWindow();
    wchar_t class_name[256] = L"";
    wchar_t title[256] = L"";
    if (window) {
        GetClassNameW(window, class_name, 256);
        GetWindowTextW(window, title, 256);
    }
    print_utf8(class_name);
    std::fputs("\n", stdout);
    print_utf8(title);
    std::fputs("\n", stdout);
    return 0;
}

LRESULT CALLBACK swallow_key(int code, WPARAM wparam, LPARAM lparam) {
    return code == HC_ACTION ? 1 : CallNextHookEx(nullptr, code, wparam, lparam);
}

int swallow_keys(wchar_t** arguments) {
    const auto milliseconds = static_cast<DWORD>(number(arguments[2]));
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the queue the hook calls come through
    const HHOOK hook =
        SetWindowsHookExW(WH_KEYBOARD_LL, &swallow_key, GetModuleHandleW(nullptr), 0);
    if (hook == nullptr) {
        return 1;
    }
    const HANDLE ready = CreateFileW(arguments[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready != INVALID_HANDLE_VALUE) {
        CloseHandle(ready);
    }
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    UnhookWindowsHookEx(hook);
    return 0;
}

// Same value as the program's own marker of the keys it types.
constexpr ULONG_PTR PELLIX_MARKER = 0x50454C4C49580001;

struct Delayer {
    std::mutex lock;
    std::vector<INPUT> held;
    ULONGLONG first_held = 0;
    std::atomic<int> passing{0}; // our own re-sent keystrokes still to let through
};

Delayer delayer;

LRESULT CALLBACK delay_marked_key(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION) {
        const auto* data = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
        if (data->dwExtraInfo == PELLIX_MARKER) {
            if (delayer.passing > 0) {
                --delayer.passing;
            } else {
                INPUT input{};
                input.type = INPUT_KEYBOARD;
                const bool unicode = data->vkCode == VK_PACKET;
                input.ki.wVk = unicode ? 0 : static_cast<WORD>(data->vkCode);
                input.ki.wScan = static_cast<WORD>(data->scanCode);
                input.ki.dwFlags = (unicode ? KEYEVENTF_UNICODE : 0) |
                                   ((data->flags & LLKHF_UP) != 0 ? KEYEVENTF_KEYUP : 0);
                input.ki.dwExtraInfo = PELLIX_MARKER;
                const std::lock_guard<std::mutex> guard(delayer.lock);
                if (delayer.held.empty()) {
                    delayer.first_held = GetTickCount64();
                }
                delayer.held.push_back(input);
                return 1;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void create_file(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
}

// The keys divert-keys still has to hand on, and the thread that pumps for it.
std::atomic<int> keys_to_divert{0};
DWORD diverting_thread = 0;

LRESULT CALLBACK divert_key(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION) {
        const auto* data = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
        const bool letter = data->vkCode >= 'A' && data->vkCode <= 'Z';
        if (letter && (data->flags & LLKHF_INJECTED) == 0 && keys_to_divert > 0) {
            if ((data->flags & LLKHF_UP) == 0) {
                GUITHREADINFO info{};
                info.cbSize = sizeof(info);
                const HWND front = GetForegroundWindow();
                if (front != nullptr &&
                    GetGUIThreadInfo(GetWindowThreadProcessId(front, nullptr), &info) &&
                    info.hwndFocus != nullptr) {
                    PostMessageW(info.hwndFocus, WM_CHAR, data->vkCode - 'A' + 'a', 1);
                }
            } else if (--keys_to_divert == 0) {
                PostThreadMessageW(diverting_thread, WM_QUIT, 0, 0);
            }
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

int divert_keys(wchar_t** arguments) {
    keys_to_divert = static_cast<int>(number(arguments[2]));
    diverting_thread = GetCurrentThreadId();
    const std::wstring folder = arguments[3];
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the queue the hook calls come through
    const HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, &divert_key, GetModuleHandleW(nullptr), 0);
    if (hook == nullptr) {
        return 1;
    }
    create_file(folder + L"\\ready");
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    UnhookWindowsHookEx(hook);
    create_file(folder + L"\\done");
    return 0;
}

// The hook runs on a thread of its own, which must stay free to see the
// keystrokes the main thread sends again.
DWORD WINAPI run_delaying_hook(LPVOID ready) {
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the queue the hook calls come through
    const HHOOK hook =
        SetWindowsHookExW(WH_KEYBOARD_LL, &delay_marked_key, GetModuleHandleW(nullptr), 0);
    SetEvent(static_cast<HANDLE>(ready));
    if (hook == nullptr) {
        return 1;
    }
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    }
    UnhookWindowsHookEx(hook);
    return 0;
}

int delay_marked(wchar_t** arguments) {
    const auto delay = static_cast<ULONGLONG>(number(arguments[2]));
    const std::wstring folder = arguments[3];
    const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD hook_thread_id = 0;
    const HANDLE hook_thread =
        CreateThread(nullptr, 0, &run_delaying_hook, ready, 0, &hook_thread_id);
    if (hook_thread == nullptr) {
        return 1;
    }
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    create_file(folder + L"\\ready");
    bool told = false;
    std::vector<INPUT> resend;
    while (resend.empty()) {
        Sleep(10);
        const std::lock_guard<std::mutex> guard(delayer.lock);
        if (delayer.held.empty()) {
            continue;
        }
        if (!told) {
            create_file(folder + L"\\held");
            told = true;
        }
        if (GetTickCount64() - delayer.first_held >= delay) {
            resend.swap(delayer.held);
        }
    }
    delayer.passing = static_cast<int>(resend.size());
    SendInput(static_cast<UINT>(resend.size()), resend.data(), sizeof(INPUT));
    // Until the hook has let every one of them through (five seconds at most).
    for (int wait = 0; delayer.passing > 0 && wait < 500; ++wait) {
        Sleep(10);
    }
    PostThreadMessageW(hook_thread_id, WM_QUIT, 0, 0);
    WaitForSingleObject(hook_thread, INFINITE);
    CloseHandle(hook_thread);
    create_file(folder + L"\\resent");
    return 0;
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    if (count >= 3 && std::wcscmp(arguments[1], L"find") == 0) {
        return find(count, arguments);
    }
    if (count >= 3 && std::wcscmp(arguments[1], L"post") == 0) {
        return post(count, arguments);
    }
    if (count == 2 && std::wcscmp(arguments[1], L"foreground") == 0) {
        return foreground();
    }
    if (count == 2 && std::wcscmp(arguments[1], L"listening") == 0) {
        return listening();
    }
    if (count == 4 && std::wcscmp(arguments[1], L"swallow-keys") == 0) {
        return swallow_keys(arguments);
    }
    if (count == 4 && std::wcscmp(arguments[1], L"divert-keys") == 0) {
        return divert_keys(arguments);
    }
    if (count == 4 && std::wcscmp(arguments[1], L"delay-marked") == 0) {
        return delay_marked(arguments);
    }
    std::fputs("usage: pellix-test-probe.exe find <class> [<title>] | post <class> <message> "
               "[<wparam> [<lparam>]] | foreground | listening | swallow-keys <ms> <ready file> | "
               "divert-keys <count> <folder> | delay-marked <ms> <folder>\n",
               stderr);
    return 2;
}
