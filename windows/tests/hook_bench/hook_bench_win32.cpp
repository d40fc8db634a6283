// pellix-hook-bench.exe [<calls>]: times keyboard_hook_proc call by call for
// key-downs without our marker (the full path: five key-state queries and
// one send), with the worker's end of the channel drained on another thread
// as in the program. Prints the median, the 99th percentile and the slowest
// call in microseconds.
#include "main/event_channel.hpp"
#include "main/event_sender.hpp"
#include "main/input_hooks_win32.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <thread>
#include <vector>

int wmain(int count, wchar_t** arguments) {
    const long calls = count > 1 ? std::wcstol(arguments[1], nullptr, 10) : 10000;
    if (calls <= 0) {
        std::fputs("usage: pellix-hook-bench.exe [<calls>]\n", stderr);
        return 2;
    }
    pellix::EventChannel channel = pellix::make_event_channel();
    pellix::fill_event_sender(channel.sender);
    std::jthread worker([receiver = std::move(channel.receiver), calls] {
        for (long received = 0; received < calls && pellix::receive(receiver); ++received) {
        }
    });

    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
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
        micros.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
                         static_cast<double>(frequency.QuadPart));
    }
    worker.join();

    std::sort(micros.begin(), micros.end());
    const auto at = [&](double share) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(share * micros.size()))];
    };
    std::printf("keyboard_hook_proc, %ld key-downs: median %.1f us, p99 %.1f us, max %.1f us\n",
                calls, at(0.5), at(0.99), micros.back());
    return 0;
}
