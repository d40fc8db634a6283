// pellix-startup-timer.exe <Pellix.exe> [runs]
// Starts the program with "--portable --background" `runs` times (10 by
// default), one at a time. Each run measures from the process's creation to
// the moment it first waits for input (WaitForInputIdle: start-up ends with
// the hooks installed), reads its private memory then and once more when it
// has settled (the worker starts after the hooks, the tray icon comes after
// them), then closes it with WM_CLOSE to its tray window and waits for the
// exit. Prints every run and the medians; exit code 1 when a run fails.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Run {
    double from_creation_ms = 0;
    double from_launch_ms = 0;
    double private_mib = 0;
    double working_set_mib = 0;
    double settled_private_mib = 0;
};

// The process's private memory in MiB, 0 when it cannot be read. Wine leaves
// PrivateUsage at 0 and reports the private bytes as the page-file usage,
// which Windows counts the same way.
double private_mib(HANDLE process, double* working_set_mib = nullptr) {
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof(memory);
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                              sizeof(memory))) {
        return 0;
    }
    if (working_set_mib != nullptr) {
        *working_set_mib = static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0);
    }
    const SIZE_T private_bytes =
        memory.PrivateUsage != 0 ? memory.PrivateUsage : memory.PagefileUsage;
    return static_cast<double>(private_bytes) / (1024.0 * 1024.0);
}

// The private memory once it has stayed the same for 300 ms, looked at every
// 20 ms for at most 5 s (the last figure then).
double settled_private_mib(HANDLE process) {
    constexpr int STEP_MS = 20;
    constexpr int STEADY_STEPS = 15;
    constexpr int MOST_STEPS = 250;
    double last = private_mib(process);
    int steady = 0;
    for (int i = 0; i < MOST_STEPS && steady < STEADY_STEPS; ++i) {
        Sleep(STEP_MS);
        const double now = private_mib(process);
        steady = now == last ? steady + 1 : 0;
        last = now;
    }
    return last;
}

double now_ms() {
    LARGE_INTEGER frequency{};
    LARGE_INTEGER counter{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double file_time_ms(const FILETIME& time) {
    ULARGE_INTEGER value{};
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return static_cast<double>(value.QuadPart) / 10000.0;
}

double precise_now_file_ms() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return file_time_ms(now);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

bool close_and_wait(HANDLE process) {
    const HWND tray = FindWindowW(L"PellixTray", nullptr);
    if (tray == nullptr || !PostMessageW(tray, WM_CLOSE, 0, 0)) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 10000);
        return false;
    }
    if (WaitForSingleObject(process, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(process, 1);
        return false;
    }
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    return code == 0;
}

bool measure(const std::wstring& exe, Run& run) {
    std::wstring command = L"\"" + exe + L"\" --portable --background";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    const double launched = now_ms();
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        std::fprintf(stderr, "cannot start the program (error %lu)\n", GetLastError());
        return false;
    }
    CloseHandle(info.hThread);
    const DWORD idle = WaitForInputIdle(info.hProcess, 30000);
    const double ready = now_ms();
    const double ready_file = precise_now_file_ms();
    bool ok = idle == 0;
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    GetProcessTimes(info.hProcess, &created, &exited, &kernel, &user);
    run.from_creation_ms = ready_file - file_time_ms(created);
    run.from_launch_ms = ready - launched;
    run.private_mib = private_mib(info.hProcess, &run.working_set_mib);
    // The tray window exists before the hooks are installed; wait for it anyway.
    for (int i = 0; i < 500 && FindWindowW(L"PellixTray", nullptr) == nullptr; ++i) {
        Sleep(10);
    }
    run.settled_private_mib = settled_private_mib(info.hProcess);
    ok = close_and_wait(info.hProcess) && ok;
    CloseHandle(info.hProcess);
    return ok;
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    if (count < 2) {
        std::fputs("usage: pellix-startup-timer.exe <Pellix.exe> [runs]\n", stderr);
        return 2;
    }
    const int runs = count > 2 ? std::max(1, _wtoi(arguments[2])) : 10;
    std::vector<double> from_creation;
    std::vector<double> from_launch;
    std::vector<double> private_at_start;
    std::vector<double> private_settled;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!measure(arguments[1], run)) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        std::printf("run %2d: %7.1f ms from process creation, %7.1f ms from launch, %6.1f MiB "
                    "private, %6.1f MiB working set, %6.1f MiB private settled\n",
                    i + 1, run.from_creation_ms, run.from_launch_ms, run.private_mib,
                    run.working_set_mib, run.settled_private_mib);
        from_creation.push_back(run.from_creation_ms);
        from_launch.push_back(run.from_launch_ms);
        private_at_start.push_back(run.private_mib);
        private_settled.push_back(run.settled_private_mib);
    }
    std::printf("median start-up: %.1f ms from process creation (%.1f ms from launch); median "
                "private memory after start-up: %.1f MiB, once settled: %.1f MiB\n",
                median(from_creation), median(from_launch), median(private_at_start),
                median(private_settled));
    return 0;
}
