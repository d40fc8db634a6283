// Pellix.exe: start-up in its fixed order, the message loop, and the orderly
// shutdown. Everything here runs on the UI thread.
#include "app/foreground_watch_win32.hpp"
#include "app/tray_menu.hpp"
#include "app/tray_win32.hpp"
#include "base/data_folder.hpp"
#include "base/executable_path_win32.hpp"
#include "base/win32_resource.hpp"
#include "input/event_channel.hpp"
#include "input/event_sender.hpp"
#include "input/input_hooks_win32.hpp"
#include "input/unheard_keys_win32.hpp"
#include "install/install_win32.hpp"
#include "install/start_options.hpp"
#include "pellix/engine.hpp"
#include "pellix/unicode.hpp"
#include "state/fix_count.hpp"
#include "state/learned_words.hpp"
#include "state/run_value_win32.hpp"
#include "state/settings_file.hpp"
#include "state/tray_state.hpp"
#include "state/user_apps.hpp"
#include "window/about_window_win32.hpp"
#include "window/settings_window_win32.hpp"
#include "window/words_window_win32.hpp"
#include "worker/worker_thread_win32.hpp"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellix {

namespace {

constexpr wchar_t SINGLE_INSTANCE_MUTEX[] = L"Local\\Pellix.SingleInstance";
constexpr SIZE_T WORKER_STACK_RESERVATION = 2 * 1024 * 1024;
constexpr int FATAL_EXIT_CODE = 101;

// Writes "<what>: 0x<HRESULT> <system message>" to the standard error stream
// and ends the process at once; nothing is shut down in order.
[[noreturn]] void fatal_start_up_error(std::string_view what, DWORD error) {
    const HRESULT result = HRESULT_FROM_WIN32(error);
    wchar_t message[512] = {};
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, message, static_cast<DWORD>(std::size(message)), nullptr);
    while (length > 0 && (message[length - 1] == L'\r' || message[length - 1] == L'\n' ||
                          message[length - 1] == L' ')) {
        --length;
    }
    char code[16] = {};
    std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(result));
    std::string text(what);
    text += ": ";
    text += code;
    if (length > 0) {
        text += ' ';
        text += unicode::utf16_to_utf8(
            std::u16string_view(reinterpret_cast<const char16_t*>(message), length));
    }
    text += '\n';
    if (const HANDLE standard_error = GetStdHandle(STD_ERROR_HANDLE);
        standard_error != nullptr && standard_error != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(standard_error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    ExitProcess(FATAL_EXIT_CODE);
}

std::vector<std::wstring> command_line_arguments() {
    int count = 0;
    LPWSTR* const list = CommandLineToArgvW(GetCommandLineW(), &count);
    const unique_local owner(reinterpret_cast<HLOCAL>(list));
    std::vector<std::wstring> arguments;
    if (list != nullptr) {
        arguments.assign(list, list + count);
    }
    return arguments;
}

// The running executable is the installed copy; false when either path is unknown.
bool running_installed_copy() {
    const std::optional<std::wstring> running = running_executable_path();
    const std::optional<std::filesystem::path> installed = installed_executable_path();
    return running && installed && same_file(std::filesystem::path(*running), *installed);
}

// Another instance of this sign-in holds the mutex: ask it to show its
// settings window. Posting never waits on it. This process was just started
// by the user, so it may hand its right to take the foreground to the running
// copy first; without that, Windows's foreground lock refuses the running
// copy's SetForegroundWindow and its window only flashes in the taskbar.
void signal_running_instance() {
    if (const HWND running = FindWindowW(TRAY_WINDOW_CLASS, nullptr); running != nullptr) {
        DWORD process_id = 0;
        if (GetWindowThreadProcessId(running, &process_id) != 0 && process_id != 0) {
            AllowSetForegroundWindow(process_id);
        }
        PostMessageW(running, SHOW_SETTINGS_MESSAGE, 0, 0);
    }
}

// Shown once from the tray icon after the first start: Windows may put a new
// icon out of sight, in the notification area's overflow. Wine makes a
// balloon a few pixels narrower than its longest line, which loses that
// line's last letters; two no-break spaces, invisible on Windows, give the
// text that room.
constexpr char FIRST_START_NOTICE_TITLE[] = "Pellix is running";
constexpr char FIRST_START_NOTICE[] = "Its icon is here in the notification area: click it for "
                                      "the settings, right-click it for the menu.\u00A0\u00A0";

struct LoadedSettings {
    Settings settings;
    bool first_run = false;
};

// The settings of this run; a missing, unreadable or malformed file is a
// first run, which writes the defaults and turns start with Windows on.
LoadedSettings load_or_create_settings() {
    if (const std::optional<Settings> loaded = load_settings()) {
        if (start_with_windows_enabled() && running_installed_copy()) {
            set_start_with_windows(true); // refreshes the stored command line
        }
        return {*loaded, false};
    }
    const Settings defaults;
    save_settings(defaults);
    set_start_with_windows(true);
    return {defaults, true};
}

struct WorkerStart {
    EventReceiver receiver;
    Engine engine;
    std::filesystem::path learned_path;
};

DWORD WINAPI worker_thread_main(LPVOID parameter) {
    const std::unique_ptr<WorkerStart> start(static_cast<WorkerStart*>(parameter));
    try {
        run_worker_thread(std::move(start->receiver), std::move(start->engine),
                          std::move(start->learned_path));
    } catch (...) {
        return 1; // an abnormal end of the worker is not the UI thread's concern
    }
    return 0;
}

unique_handle start_worker_thread(std::unique_ptr<WorkerStart> start) {
    unique_handle thread(CreateThread(nullptr, WORKER_STACK_RESERVATION, worker_thread_main,
                                      start.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread) {
        fatal_start_up_error("failed to spawn thread", GetLastError());
    }
    static_cast<void>(start.release()); // the thread owns it now
    return thread;
}

void register_raw_keyboard_input(HWND tray_window) {
    RAWINPUTDEVICE device{};
    device.usUsagePage = 0x01;
    device.usUsage = 0x06;
    device.dwFlags = RIDEV_INPUTSINK;
    device.hwndTarget = tray_window;
    RegisterRawInputDevices(&device, 1, sizeof(device)); // without it only full scans decide
}

void run_message_loop() {
    MSG message{};
    // GetMessageW gives -1 only for a bad window filter, which there is none
    // of; leaving the loop then still shuts down in order.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (const HWND settings = settings_window_handle();
            settings != nullptr && IsWindow(settings) && IsDialogMessageW(settings, &message)) {
            continue;
        }
        if (const HWND words = words_window_handle();
            words != nullptr && IsWindow(words) && IsDialogMessageW(words, &message)) {
            continue;
        }
        if (const HWND about = about_window_handle();
            about != nullptr && IsWindow(about) && IsDialogMessageW(about, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int run_pellix() {
    const std::vector<std::wstring> argument_texts = command_line_arguments();
    const std::vector<std::wstring_view> arguments(argument_texts.begin(), argument_texts.end());
    const StartOptions options = parse_start_options(arguments);

    run_install_or_uninstall(options); // returns only when start-up goes on here

    // Never closed: the lock lasts as long as the process. Any failure other
    // than another instance holding it leaves the program running unlocked.
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, SINGLE_INSTANCE_MUTEX);
    if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        signal_running_instance();
        return 0;
    }

    create_data_folder();
    const auto [settings, first_run] = load_or_create_settings();
    load_fix_count();

    auto start = std::make_unique<WorkerStart>();
    start->engine = Engine::build(embedded_lexicon_text(), embedded_edit_cost_text());
    set_languages(start->engine, settings.languages);
    set_spelling(start->engine, settings.spelling);
    start->learned_path = learned_words_path();
    read_learned_words(start->engine, start->learned_path);

    EventChannel channel = make_event_channel();
    fill_event_sender(std::move(channel.sender));
    start->receiver = std::move(channel.receiver);
    // The worker's first event: the user's own applications to leave alone.
    user_apps = load_user_apps(user_apps_path());
    send_request(user_apps_request(user_apps));

    const HINSTANCE module = GetModuleHandleW(nullptr);
    const HWND tray_window = create_tray_window(module);
    if (tray_window == nullptr) {
        fatal_start_up_error("tray window", GetLastError());
    }
    tray_state.tray_window =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(tray_window));
    tray_state.paused = settings.paused;
    tray_state.keyboard_choice = settings.keyboard_choice;
    tray_state.languages = settings.languages;
    tray_state.spelling = settings.spelling;

    // Before anything of Pellix's own comes to the front.
    const unique_win_event_hook foreground_watch = watch_foreground(tray_window);
    redetect_keyboards();
    // Raw input hears the keys a skipped or blocked hook did not.
    set_heard_key_window(tray_window);
    register_raw_keyboard_input(tray_window);

    switch (install_input_hooks(module)) {
    case HookInstallResult::KeyboardFailed:
        fatal_start_up_error("keyboard hook", GetLastError());
    case HookInstallResult::MouseFailed:
        fatal_start_up_error("mouse hook", GetLastError());
    case HookInstallResult::Installed:
        break;
    }
    // The worker starts once the hooks are in: until then it would only take
    // the processor from the start-up (COM, the focus query, the keyboard
    // layout's keys), and what the hooks, the keyboard detection and the
    // user's apps sent meanwhile waits in the channel for it, in order.
    const unique_handle worker = start_worker_thread(std::move(start));
    // Behind every event sent so far: the worker says it is listening only
    // once it has started and got through them.
    send_event(listening_event());

    // What Pellix shows comes after what it needs to hear the keys.
    update_tray_icon(TrayIconAction::Add);
    if (!options.background) {
        open_settings_window();
        // The settings file written on the first run is the record that the
        // notice was shown: an update keeps the data folder, so it is shown
        // once per install and again only after an uninstall.
        if (first_run) {
            show_tray_notification(FIRST_START_NOTICE_TITLE, FIRST_START_NOTICE);
        }
    }

    run_message_loop();

    remove_input_hooks();
    update_tray_icon(TrayIconAction::Delete);
    send_event(quit_event());
    if (WaitForSingleObject(worker.get(), INFINITE) == WAIT_FAILED) {
        fatal_start_up_error("waiting for the worker thread", GetLastError());
    }
    return 0;
}

} // namespace

} // namespace pellix

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return pellix::run_pellix();
}
