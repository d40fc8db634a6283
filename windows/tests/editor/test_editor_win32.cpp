// pellix-test-editor.exe: the application the end-to-end suites type into.
// One window ("Pellix test editor") with three EDIT controls: a normal
// multi-line one, a password field and a read-only field.
//
// Usage: pellix-test-editor.exe --state <file> [--readonly-text <text>] [--at <x>,<y>]
//            [--font <face>]
// (--at places the window's top-left corner; 40,40 by default; --font gives
// the controls a 16-pixel font of that face instead of the stock one)
//
// The editor writes its state to <file> as one JSON object (replaced whole,
// through a temporary file, so a reader never sees half of it) within 10 ms
// of a change of a control's text or focus (once the input queue is empty:
// timers wait for input, so a burst of keys is written once, after it),
// after every command and when it closes: the three texts, the focused
// control, each control's screen rectangle, the number of the last command
// handled ("seq") and the latencies it measured.
//
// Commands come through <file>.cmd, polled every 10 ms. Each line is
// "<seq> <verb> [argument]" and runs once (lines with a seq not above the
// last one are skipped); the file is deleted after reading. Verbs:
//   focus normal|password|readonly   focus that control
//   clear                            empty the normal and password controls
//   set normal|password|readonly <text>
//                                    replace a control's text (caret at its end)
//   hang <ms>                        the window stops answering for <ms>
//   hang-on-separator <ms>           the next typed separator hangs it; until
//                                    then another program asking for the
//                                    caret finds it at the start
//   provider <n>                     the UI Automation stand-in answers for the
//                                    normal control as provider n (0 classic,
//                                    1 caret range, 2 selection, 3 no text,
//                                    4 slow, 5 failing, 6 document: see the
//                                    stand-in)
//   lock on|off                      make the normal control read-only, or
//                                    editable again
//   name [<text>]                    the stand-in gives the normal control's
//                                    element that name (none without text)
//   reset-latencies                  forget the latencies measured so far
//   write                            only write the state
//   quit                             close the window
//
// Latency: in the normal control, a word-ending character typed as a real
// key (its key-down is not VK_PACKET) starts the clock; the next such
// character that arrives as Unicode input (VK_PACKET, the last key of a
// correction) stops it once the control has taken it in. The first Backspace
// in between is noted too ("erase_starts_ms"): the time the program took to
// decide, before it typed.
//
// Key log ("normal_keys", normal control only): every character the control
// takes in, in arrival order, as two characters: its source and the
// character itself ('\b' for Backspace, '\r' for Return). Source 'p': its
// key-down carried the program's marker in the input's extra info; 'x': a
// Unicode key (VK_PACKET) or a Backspace without the marker (the marker got
// lost, or something else typed it); 'u': any other key, a user's typing.
// Replacing the control's text ("set normal", "clear") starts the log
// afresh; it holds at most KEY_LOG_LIMIT characters and then stops, with
// "normal_keys_full" set.
#include <windows.h>

#include <shellapi.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t WINDOW_CLASS[] = L"PellixTestEditor";
constexpr wchar_t WINDOW_TITLE[] = L"Pellix test editor";
constexpr UINT_PTR COMMAND_TIMER = 1;
constexpr UINT COMMAND_POLL_MS = 10;

enum Control : int { NORMAL = 0, PASSWORD = 1, READONLY = 2, CONTROL_COUNT = 3 };
constexpr std::array<const char*, CONTROL_COUNT> CONTROL_NAMES = {"normal", "password", "readonly"};
constexpr int FIRST_CONTROL_ID = 101;
// Same value as the program's own marker of the keys it types.
constexpr ULONG_PTR SELF_INPUT_MARKER = 0x50454C4C49580001;
constexpr std::size_t KEY_LOG_LIMIT = 8192;

struct Editor {
    std::wstring state_path;
    std::wstring command_path;
    std::wstring readonly_text = L"read only";
    std::wstring font_face; // --font: the face of the controls' font
    HWND window = nullptr;
    std::array<HWND, CONTROL_COUNT> controls{};
    WNDPROC normal_proc = nullptr;
    long long last_seq = 0;
    WPARAM last_key_down = 0;
    char last_key_source = 'u';
    std::wstring key_log;
    bool key_log_full = false;
    bool clock_running = false;
    LARGE_INTEGER clock_start{};
    LARGE_INTEGER frequency{};
    std::vector<double> latencies_ms;
    bool erase_seen = false;
    bool changed = false; // since the last state written
    std::vector<double> erase_starts_ms;
    DWORD hang_on_separator_ms = 0;
    int left = 40;
    int top = 40;
};

Editor editor;

std::string to_utf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::wstring from_utf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

void append_json_string(std::string& out, std::string_view utf8) {
    out += '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

std::wstring control_text(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

const char* focused_control_name() {
    const HWND focus = GetFocus();
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        if (editor.controls[i] == focus) {
            return CONTROL_NAMES[i];
        }
    }
    return "";
}

void append_json_figures(std::string& out, const char* name, const std::vector<double>& figures) {
    out += ',';
    append_json_string(out, name);
    out += ":[";
    for (std::size_t i = 0; i < figures.size(); ++i) {
        char figure[32];
        std::snprintf(figure, sizeof figure, "%s%.3f", i == 0 ? "" : ",", figures[i]);
        out += figure;
    }
    out += ']';
}

void write_file(const std::string& json) {
    const std::wstring temporary = editor.state_path + L".tmp";
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, json.data(), static_cast<DWORD>(json.size()), &written, nullptr);
    CloseHandle(file);
    if (ok && written == json.size()) {
        MoveFileExW(temporary.c_str(), editor.state_path.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
}

// The files are written on a thread of their own, so that the window answers
// messages (and a program reading it) as quickly as an ordinary editor does.
// Only the newest state matters: a state not yet written is replaced.
struct StateWriter {
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<std::string> pending;
    bool stopping = false;
};

StateWriter writer;

void run_writer() {
    std::unique_lock lock(writer.mutex);
    for (;;) {
        writer.wake.wait(lock, [] { return writer.pending || writer.stopping; });
        if (!writer.pending) {
            return;
        }
        const std::string json = std::move(*writer.pending);
        writer.pending.reset();
        lock.unlock();
        write_file(json);
        lock.lock();
    }
}

void hand_to_writer(std::string json) {
    {
        std::lock_guard lock(writer.mutex);
        writer.pending = std::move(json);
    }
    writer.wake.notify_one();
}

// Writes what is still pending, then ends the thread.
void stop_writer(std::thread& thread) {
    {
        std::lock_guard lock(writer.mutex);
        writer.stopping = true;
    }
    writer.wake.notify_one();
    thread.join();
}

void write_state() {
    editor.changed = false;
    std::string json = "{\"seq\":" + std::to_string(editor.last_seq);
    json += ",\"pid\":" + std::to_string(GetCurrentProcessId());
    json += ",\"focused\":";
    append_json_string(json, focused_control_name());
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        json += ',';
        append_json_string(json, CONTROL_NAMES[i]);
        json += ':';
        append_json_string(json, to_utf8(control_text(editor.controls[i])));
    }
    json += ",\"rects\":{";
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        RECT rect{};
        GetWindowRect(editor.controls[i], &rect);
        json += i == 0 ? "" : ",";
        append_json_string(json, CONTROL_NAMES[i]);
        json += ":[" + std::to_string(rect.left) + ',' + std::to_string(rect.top) + ',' +
                std::to_string(rect.right) + ',' + std::to_string(rect.bottom) + ']';
    }
    json += '}';
    append_json_figures(json, "latencies_ms", editor.latencies_ms);
    append_json_figures(json, "erase_starts_ms", editor.erase_starts_ms);
    json += ",\"normal_keys\":";
    append_json_string(json, to_utf8(editor.key_log));
    json += editor.key_log_full ? ",\"normal_keys_full\":true" : ",\"normal_keys_full\":false";

    json += "}\n";

    hand_to_writer(std::move(json));
}

int control_by_name(std::string_view name) {
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        if (name == CONTROL_NAMES[i]) {
            return i;
        }
    }
    return -1;
}

DWORD milliseconds(std::string_view argument) {
    DWORD value = 0;
    for (const char c : argument) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + static_cast<DWORD>(c - '0');
    }
    return value;
}

void run_command(std::string_view verb, std::string_view argument) {
    if ((verb == "set" && argument.substr(0, argument.find(' ')) == "normal") || verb == "clear") {
        editor.key_log.clear();
        editor.key_log_full = false;
    }
    if (verb == "focus") {
        const int control = control_by_name(argument);
        if (control >= 0) {
            SetForegroundWindow(editor.window);
            SetFocus(editor.controls[control]);
        }
    } else if (verb == "clear") {
        SetWindowTextW(editor.controls[NORMAL], L"");
        SetWindowTextW(editor.controls[PASSWORD], L"");
    } else if (verb == "set") {
        const std::size_t space = argument.find(' ');
        const int control = control_by_name(argument.substr(0, space));
        if (control >= 0) {
            const std::string_view text =
                space == std::string_view::npos ? std::string_view{} : argument.substr(space + 1);
            SetWindowTextW(editor.controls[control], from_utf8(text).c_str());
            const auto length = static_cast<WPARAM>(GetWindowTextLengthW(editor.controls[control]));
            SendMessageW(editor.controls[control], EM_SETSEL, length, static_cast<LPARAM>(length));
        }
    } else if (verb == "provider") {
        SetPropW(editor.controls[NORMAL], L"PellixStandinProvider",
                 reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(milliseconds(argument))));
    } else if (verb == "lock") {
        SendMessageW(editor.controls[NORMAL], EM_SETREADONLY, argument == "on" ? TRUE : FALSE, 0);
    } else if (verb == "name") {
        const auto old = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(
            RemovePropW(editor.controls[NORMAL], L"PellixStandinName")));
        if (old != 0) {
            GlobalDeleteAtom(old);
        }
        if (!argument.empty()) {
            const ATOM atom = GlobalAddAtomW(from_utf8(argument).c_str());
            SetPropW(editor.controls[NORMAL], L"PellixStandinName",
                     reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(atom)));
        }
    } else if (verb == "hang") {
        Sleep(milliseconds(argument));
    } else if (verb == "hang-on-separator") {
        editor.hang_on_separator_ms = milliseconds(argument);
    } else if (verb == "reset-latencies") {
        editor.latencies_ms.clear();
        editor.erase_starts_ms.clear();
        editor.clock_running = false;
    } else if (verb == "quit") {
        DestroyWindow(editor.window);
    }
}

void poll_commands() {
    const HANDLE file = CreateFileW(editor.command_path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    std::string content;
    std::array<char, 4096> buffer{};
    DWORD got = 0;
    while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
           got > 0) {
        content.append(buffer.data(), got);
    }
    CloseHandle(file);
    DeleteFileW(editor.command_path.c_str());

    bool quit = false;
    std::string_view rest = content;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t first_space = line.find(' ');
        if (first_space == std::string_view::npos) {
            continue;
        }
        const long long seq =
            std::strtoll(std::string(line.substr(0, first_space)).c_str(), nullptr, 10);
        if (seq <= editor.last_seq) {
            continue;
        }
        editor.last_seq = seq;
        const std::string_view command = line.substr(first_space + 1);
        const std::size_t verb_end = command.find(' ');
        const std::string_view verb = command.substr(0, verb_end);
        const std::string_view argument =
            verb_end == std::string_view::npos ? std::string_view{} : command.substr(verb_end + 1);
        if (verb == "quit") {
            quit = true;
            continue;
        }
        run_command(verb, argument);
    }
    write_state();
    if (quit) {
        DestroyWindow(editor.window);
    }
}

bool is_separator(WPARAM c) {
    return c == L' ' || c == L'!' || c == L',' || c == L'.' || c == L':' || c == L';' || c == L'?';
}

double elapsed_ms(const LARGE_INTEGER& start) {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 /
           static_cast<double>(editor.frequency.QuadPart);
}

void log_key(wchar_t c) {
    if (editor.key_log.size() + 2 > KEY_LOG_LIMIT) {
        editor.key_log_full = true;
        return;
    }
    editor.key_log += static_cast<wchar_t>(editor.last_key_source);
    editor.key_log += c;
}

LRESULT CALLBACK normal_control_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Armed to hang, the control does not show the word to other programs
    // before it has taken the separator in: a program that asks as soon as it
    // sees the separator key meets the hang, however the two processes are
    // scheduled, instead of finding the word and typing into the control just
    // before it stops answering.
    if (message == EM_GETSEL && editor.hang_on_separator_ms > 0 && InSendMessage()) {
        return 0;
    }
    if (message == WM_KEYDOWN) {
        editor.last_key_down = wparam;
        // The extra info belongs to the input message being handled; the
        // WM_CHAR that TranslateMessage makes of it follows before any other
        // input, so it takes the source noted here.
        if (static_cast<ULONG_PTR>(GetMessageExtraInfo()) == SELF_INPUT_MARKER) {
            editor.last_key_source = 'p';
        } else {
            editor.last_key_source = wparam == VK_PACKET || wparam == VK_BACK ? 'x' : 'u';
        }
        if (wparam == VK_BACK && editor.clock_running && !editor.erase_seen) {
            editor.erase_starts_ms.push_back(elapsed_ms(editor.clock_start));
            editor.erase_seen = true;
        }
    }
    if (message == WM_CHAR) {
        log_key(static_cast<wchar_t>(wparam));
    }
    if (message != WM_CHAR || !is_separator(wparam)) {
        return CallWindowProcW(editor.normal_proc, window, message, wparam, lparam);
    }
    const bool typed_by_user = editor.last_key_down != VK_PACKET;
    if (typed_by_user) {
        QueryPerformanceCounter(&editor.clock_start);
        editor.clock_running = true;
        editor.erase_seen = false;
    }
    const LRESULT result = CallWindowProcW(editor.normal_proc, window, message, wparam, lparam);
    if (!typed_by_user && editor.clock_running) {
        editor.latencies_ms.push_back(elapsed_ms(editor.clock_start));
        editor.clock_running = false;
    }
    if (typed_by_user && editor.hang_on_separator_ms > 0) {
        Sleep(std::exchange(editor.hang_on_separator_ms, 0));
    }
    return result;
}

void create_controls(HWND window) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // The demo's font is one a reader of its screenshot would pick; every
    // other run keeps the stock one.
    const HFONT font =
        editor.font_face.empty()
            ? static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))
            : CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, editor.font_face.c_str());
    struct Layout {
        DWORD style;
        int top;
        int height;
        const wchar_t* text;
    };
    const std::array<Layout, CONTROL_COUNT> layouts = {{
        {ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, 10, 120, L""},
        {ES_PASSWORD | ES_AUTOHSCROLL, 140, 28, L""},
        {ES_READONLY | ES_AUTOHSCROLL, 180, 28, editor.readonly_text.c_str()},
    }};
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        const Layout& layout = layouts[i];
        editor.controls[i] = CreateWindowExW(
            WS_EX_CLIENTEDGE, L"EDIT", layout.text,
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | layout.style, 10, layout.top, 560, layout.height,
            window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(FIRST_CONTROL_ID + i)), instance,
            nullptr);
        SendMessageW(editor.controls[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    editor.normal_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        editor.controls[NORMAL], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&normal_control_proc)));
}

LRESULT CALLBACK editor_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE:
        editor.window = window;
        create_controls(window);
        SetTimer(window, COMMAND_TIMER, COMMAND_POLL_MS, nullptr);
        return 0;
    case WM_SETFOCUS:
        SetFocus(editor.controls[NORMAL]);
        return 0;
    case WM_COMMAND: {
        const WORD notification = HIWORD(wparam);
        if (notification == EN_CHANGE || notification == EN_SETFOCUS) {
            editor.changed = true;
        }
        return 0;
    }
    case WM_TIMER:
        if (wparam == COMMAND_TIMER) {
            poll_commands();
            if (std::exchange(editor.changed, false)) {
                write_state();
            }
        }
        return 0;
    case WM_DESTROY:
        KillTimer(window, COMMAND_TIMER);
        write_state();
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool parse_arguments() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) {
        return false;
    }
    for (int i = 1; i + 1 < count; ++i) {
        const std::wstring_view name = arguments[i];
        if (name == L"--state") {
            editor.state_path = arguments[++i];
        } else if (name == L"--readonly-text") {
            editor.readonly_text = arguments[++i];
        } else if (name == L"--font") {
            editor.font_face = arguments[++i];
        } else if (name == L"--at") {
            wchar_t* end = nullptr;
            editor.left = static_cast<int>(std::wcstol(arguments[++i], &end, 10));
            editor.top = *end == L',' ? static_cast<int>(std::wcstol(end + 1, nullptr, 10)) : 40;
        }
    }
    LocalFree(arguments);
    editor.command_path = editor.state_path + L".cmd";
    return !editor.state_path.empty();
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    if (!parse_arguments()) {
        MessageBoxW(nullptr, L"usage: pellix-test-editor.exe --state <file>", WINDOW_TITLE, MB_OK);
        return 2;
    }
    QueryPerformanceFrequency(&editor.frequency);
    std::thread writer_thread(&run_writer);

    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &editor_window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = WINDOW_CLASS;
    if (!RegisterClassExW(&window_class)) {
        stop_writer(writer_thread);
        return 1;
    }
    const HWND window =
        CreateWindowExW(0, WINDOW_CLASS, WINDOW_TITLE, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                        editor.left, editor.top, 600, 260, nullptr, nullptr, instance, nullptr);
    if (!window) {
        stop_writer(writer_thread);
        return 1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(editor.controls[NORMAL]);
    write_state();

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    stop_writer(writer_thread); // the state written on close reaches the file
    return 0;
}
