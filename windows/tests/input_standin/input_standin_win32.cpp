// pellix-input-standin.exe: under Wine, gives the program's batches of
// keystrokes the guarantee Windows gives every SendInput call, that no other
// input gets in between its records. Wine inserts the records one at a time,
// so a key typed on the X display can land inside a batch.
//
// Usage: pellix-input-standin.exe <report file>
//
// It installs a low-level keyboard hook. Started after the program's own
// hook, it is called first and sees input in the order applications get it.
// From the first keystroke carrying the program's marker until no such
// keystroke has come for a quiet time, a batch is on its way: every other key
// (down or up) is held back. Once it has passed, the held keys go on again in
// their order, one SendInput call each, each sent only after the one before
// has come through the hook, and keys typed meanwhile queue behind them. A
// held key that meets the next batch waits for that one too.
//
// The report file is written when the hook is in place, after each batch,
// and whenever "<report file>.request" exists, which it then deletes, so that
// a test knows the figures are from after its request:
//   batches=<n> passing=<1 while a batch is on its way, else 0>
//   held=<key-downs and -ups held back>
//   longest_gap_ms=<longest pause between two keystrokes of one batch>
// all on one line. Batches are counted as the test editor counts them in its
// key log, a run of the program's Backspaces followed by its other keys,
// whatever the timing between them; the stand-in sees every batch, also one
// the program's hook goes on to drop.
#include "base/win32_resource.hpp"
#include "input/key_event.hpp"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace {

// Longer than any pause between two records of one batch under load
// (longest_gap_ms in the report shows the margin). A correction ends with the
// release of its separator, so after one the batch is taken as passed much
// sooner; a run-together split has a space inside, whose next record
// follows within a few milliseconds.
constexpr ULONGLONG QUIET_MS = 60;
constexpr ULONGLONG AFTER_SEPARATOR_QUIET_MS = 15;
// Our own re-sent keys carry this, so the hook lets them pass.
constexpr ULONG_PTR STANDIN_MARKER = 0x5354414E44494E31; // "STANDIN1"
constexpr UINT RELEASE_NEXT = WM_APP + 1;

struct HeldKey {
    DWORD vk = 0;
    DWORD scan = 0;
    DWORD flags = 0; // KBDLLHOOKSTRUCT flags
};

struct Standin {
    std::mutex lock;
    std::deque<HeldKey> held;
    bool batch_passing = false;
    bool key_in_flight = false; // one re-sent key not yet seen by the hook
    ULONGLONG last_marked = 0;
    ULONGLONG quiet = QUIET_MS; // how long after last_marked the batch counts as passed
    unsigned long batches = 0;
    bool last_marked_was_backspace = false; // of the marked key-downs
    unsigned long held_count = 0;
    ULONGLONG longest_gap = 0;
    DWORD main_thread = 0;
    std::wstring report_path;
};

Standin standin;

void write_report() {
    char text[128];
    std::snprintf(text, sizeof text, "batches=%lu passing=%d held=%lu longest_gap_ms=%llu\n",
                  standin.batches, standin.batch_passing ? 1 : 0, standin.held_count,
                  static_cast<unsigned long long>(standin.longest_gap));
    const std::wstring temporary = standin.report_path + L".tmp";
    FILE* file = _wfopen(temporary.c_str(), L"wb");
    if (file == nullptr) {
        return;
    }
    std::fputs(text, file);
    std::fclose(file);
    MoveFileExW(temporary.c_str(), standin.report_path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// The release of a Unicode key typing one of the characters that end a word.
bool ends_a_correction(const KBDLLHOOKSTRUCT& data) {
    constexpr std::wstring_view SEPARATORS = L" !,.:;?";
    return data.vkCode == VK_PACKET && (data.flags & LLKHF_UP) != 0 &&
           SEPARATORS.find(static_cast<wchar_t>(data.scanCode)) != std::wstring_view::npos;
}

LRESULT CALLBACK keyboard_hook(int code, WPARAM wparam, LPARAM lparam) {
    if (code != HC_ACTION || lparam == 0) {
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }
    const auto* data = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
    bool hold = false;
    {
        const std::lock_guard<std::mutex> guard(standin.lock);
        const ULONGLONG now = GetTickCount64();
        if (data->dwExtraInfo == pellix::SELF_INPUT_MARKER) {
            if (standin.batch_passing && now - standin.last_marked > standin.longest_gap) {
                standin.longest_gap = now - standin.last_marked;
            }
            standin.batch_passing = true;
            standin.last_marked = now;
            standin.quiet = ends_a_correction(*data) ? AFTER_SEPARATOR_QUIET_MS : QUIET_MS;
            if ((data->flags & LLKHF_UP) == 0) {
                const bool backspace = data->vkCode == VK_BACK;
                if (backspace && !standin.last_marked_was_backspace) {
                    ++standin.batches;
                }
                standin.last_marked_was_backspace = backspace;
            }
        } else {
            const bool resent = data->dwExtraInfo == STANDIN_MARKER;
            const HeldKey key{data->vkCode, data->scanCode, data->flags};
            if (resent) {
                standin.key_in_flight = false;
                if (standin.batch_passing) {
                    standin.held.push_front(key); // it met the next batch: first again
                    hold = true;
                } else {
                    PostThreadMessageW(standin.main_thread, RELEASE_NEXT, 0, 0);
                }
            } else if (standin.batch_passing || standin.key_in_flight || !standin.held.empty()) {
                standin.held.push_back(key);
                ++standin.held_count;
                hold = true;
            }
        }
    }
    return hold ? 1 : CallNextHookEx(nullptr, code, wparam, lparam);
}

void send_key(const HeldKey& key) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(key.vk);
    input.ki.wScan = static_cast<WORD>(key.scan);
    input.ki.dwFlags = ((key.flags & LLKHF_UP) != 0 ? KEYEVENTF_KEYUP : 0) |
                       ((key.flags & LLKHF_EXTENDED) != 0 ? KEYEVENTF_EXTENDEDKEY : 0);
    input.ki.dwExtraInfo = STANDIN_MARKER;
    if (SendInput(1, &input, sizeof input) != 1) {
        const std::lock_guard<std::mutex> guard(standin.lock);
        standin.key_in_flight = false;
    }
}

// On the main thread: ends a batch after its quiet time, answers a request
// for the report and sends the next held key. The hook runs on a thread of
// its own, which must stay free to see the keys sent here.
void release() {
    HeldKey next;
    {
        const std::lock_guard<std::mutex> guard(standin.lock);
        if (standin.batch_passing && GetTickCount64() - standin.last_marked >= standin.quiet) {
            standin.batch_passing = false;
            write_report();
        }
        const std::wstring request = standin.report_path + L".request";
        if (GetFileAttributesW(request.c_str()) != INVALID_FILE_ATTRIBUTES) {
            write_report();
            DeleteFileW(request.c_str());
        }
        if (standin.batch_passing || standin.key_in_flight || standin.held.empty()) {
            return;
        }
        next = standin.held.front();
        standin.held.pop_front();
        standin.key_in_flight = true;
    }
    send_key(next);
}

void run_hook_thread(HANDLE ready, bool& installed) {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the queue the hook calls come through
    const pellix::unique_hhook hook(
        SetWindowsHookExW(WH_KEYBOARD_LL, &keyboard_hook, GetModuleHandleW(nullptr), 0));
    installed = static_cast<bool>(hook);
    SetEvent(ready);
    while (installed && GetMessageW(&message, nullptr, 0, 0) > 0) {
    }
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    if (count != 2) {
        std::fputs("usage: pellix-input-standin.exe <report file>\n", stderr);
        return 2;
    }
    standin.report_path = arguments[1];
    standin.main_thread = GetCurrentThreadId();
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the queue, for RELEASE_NEXT

    const pellix::unique_handle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    bool installed = false;
    std::thread hook_thread(run_hook_thread, ready.get(), std::ref(installed));
    WaitForSingleObject(ready.get(), INFINITE);
    if (!installed) {
        hook_thread.join();
        std::fprintf(stderr, "pellix-input-standin: no keyboard hook (error %lu)\n",
                     GetLastError());
        return 1;
    }
    hook_thread.detach(); // runs until the process is ended
    {
        const std::lock_guard<std::mutex> guard(standin.lock);
        write_report();
    }
    SetTimer(nullptr, 0, 10, nullptr);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER || message.message == RELEASE_NEXT) {
            release();
        }
    }
    return 0;
}
