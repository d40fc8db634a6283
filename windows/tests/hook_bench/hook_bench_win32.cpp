// pellix-hook-bench.exe [<calls>]: prints, for <calls> hook calls (10,000 by
// default) and 200 batches, the median, the 99th percentile and
// the slowest of
// - keyboard_hook_proc, called directly for key-downs without our marker (the
//   full path: five key-state queries and one send), with the worker's end of
//   the channel drained on another thread as in the program;
// - one correction's SendInput batch (the 16 marked records of teh and a space
//   typed over as the and a space) from a second thread while our hooks are
//   installed (on their own thread), as the worker sends them in the program: each
//   record then passes through the keyboard hook before it is delivered.
//   Each batch follows an unmarked space, 5 ms earlier, as a correction
//   follows the user's separator: with the test editor focused, its clock
//   then gives the time the system takes to deliver a batch, with no
//   decision of ours in it.
#include "input/event_channel.hpp"
#include "input/event_sender.hpp"
#include "input/input_hooks_win32.hpp"
#include "worker/correction_output.hpp"
#include "worker/worker_thread_win32.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwchar>
#include <thread>
#include <vector>

namespace {

double elapsed_us(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
           static_cast<double>(frequency.QuadPart);
}

void print_figures(const char* what, std::vector<double> micros) {
    if (micros.empty()) {
        std::printf("%s: not measured\n", what);
        return;
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double share) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(share * micros.size()))];
    };
    std::printf("%s, %zu runs: median %.1f us, p99 %.1f us, max %.1f us\n", what, micros.size(),
                at(0.5), at(0.99), micros.back());
}

std::vector<double> time_hook_calls(long calls) {
    pellix::EventChannel channel = pellix::make_event_channel();
    pellix::fill_event_sender(channel.sender);
    std::jthread worker([receiver = std::move(channel.receiver), calls] {
        for (long received = 0; received < calls && pellix::receive(receiver); ++received) {
        }
    });
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(calls));
    constexpr DWORD letters[] = {'T', 'E', 'H', VK_SPACE};
    for (long i = 0; i < calls; ++i) {
        KBDLLHOOKSTRUCT data{};
        data.vkCode = letters[i % 4];
        data.scanCode = MapVirtualKeyW(data.vkCode, MAPVK_VK_TO_VSC);
        LARGE_INTEGER start{};
        LARGE_INTEGER end{};
        QueryPerformanceCounter(&start);
        pellix::keyboard_hook_proc(HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&data));
        QueryPerformanceCounter(&end);
        micros.push_back(elapsed_us(start, end));
    }
    return micros;
}

// Sends the batch `rounds` times from another thread; the hooks run on their
// own thread, and this one waits for the sender's WM_QUIT.
std::vector<double> time_batches(long rounds) {
    // The closing WM_QUIT needs this thread's message queue in place before
    // the sender starts.
    MSG first{};
    PeekMessageW(&first, nullptr, 0, 0, PM_NOREMOVE);
    if (pellix::install_input_hooks(GetModuleHandleW(nullptr)) !=
        pellix::HookInstallResult::Installed) {
        return {};
    }
    const std::vector<pellix::KeyboardInput> batch = pellix::replacement_inputs(4, "the ");
    std::vector<double> micros;
    const DWORD pump_thread = GetCurrentThreadId();
    std::thread sender([&] {
        const std::array<pellix::KeyboardInput, 2> space = {
            pellix::KeyboardInput{VK_SPACE, 0, 0, 0, 0},
            pellix::KeyboardInput{VK_SPACE, 0, KEYEVENTF_KEYUP, 0, 0}};
        for (long i = 0; i < rounds; ++i) {
            pellix::send_keyboard_inputs(space);
            Sleep(5);
            LARGE_INTEGER start{};
            LARGE_INTEGER end{};
            QueryPerformanceCounter(&start);
            pellix::send_keyboard_inputs(batch);
            QueryPerformanceCounter(&end);
            micros.push_back(elapsed_us(start, end));
            Sleep(50); // lets the focused window take the batch in before the next
        }
        PostThreadMessageW(pump_thread, WM_QUIT, 0, 0);
    });
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    sender.join();
    pellix::remove_input_hooks();
    return micros;
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    const long calls = count > 1 ? std::wcstol(arguments[1], nullptr, 10) : 10000;
    if (calls <= 0) {
        std::fputs("usage: pellix-hook-bench.exe [<calls>]\n", stderr);
        return 2;
    }
    print_figures("keyboard_hook_proc per key-down", time_hook_calls(calls));
    print_figures("SendInput of one correction (16 records) through the hooks", time_batches(200));
    return 0;
}
