// pellix-list-probe.exe: what a list view of another process's window shows,
// and a user's clicks on it, for the end-to-end suites (test code, never
// shipped). The window is the first top-level one of CLASS; the control is
// its child with the id.
//
//   rows CLASS ID          one JSON object: the row count, the focused row
//                          (-1: none), the selected rows
//                          and the texts of the first 200 rows, every column
//   select CLASS ID ROW    selects and focuses that row alone (-1: none)
//   widths CLASS ID        one JSON object: the list's client width and the
//                          widths of its columns, in pixels
//   hold-file PATH SECONDS keeps the file open without sharing for that long,
//                          as a program that locks it does; prints "held"
//   hold-hotkey SECONDS    holds Ctrl+Alt+Shift+P for that long, as another
//                          program may; prints "held" (or "taken" when it
//                          could not) and a line "hotkey" for each press
//
// A list view's texts live in its own process, so the item records go through
// memory allocated there. Exit code 0, 1 when the window or control is
// missing, 2 for wrong arguments.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int ROW_LIMIT = 200;
constexpr int TEXT_UNITS = 1024;

// Memory in the list view's process, freed with the probe's end of it.
struct RemoteBuffer {
    HANDLE process = nullptr;
    void* memory = nullptr;
    RemoteBuffer(HWND control, std::size_t size) {
        DWORD id = 0;
        GetWindowThreadProcessId(control, &id);
        process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (process) {
            memory = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
        }
    }
    ~RemoteBuffer() {
        if (memory) {
            VirtualFreeEx(process, memory, 0, MEM_RELEASE);
        }
        if (process) {
            CloseHandle(process);
        }
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    char* at(std::size_t offset) const { return static_cast<char*>(memory) + offset; }
};

std::string json_string(const wchar_t* text) {
    std::string out = "\"";
    for (const wchar_t* p = text; *p; ++p) {
        const unsigned c = static_cast<unsigned>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x80) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

LRESULT send(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

int rows(HWND control) {
    RemoteBuffer remote(control, sizeof(LVITEMW) + TEXT_UNITS * sizeof(wchar_t));
    if (!remote.memory) {
        return 1;
    }
    const int count = static_cast<int>(send(control, LVM_GETITEMCOUNT, 0, 0));
    const HWND header = reinterpret_cast<HWND>(send(control, LVM_GETHEADER, 0, 0));
    int columns = header ? static_cast<int>(send(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    columns = columns < 1 ? 1 : columns;
    const int focused =
        static_cast<int>(send(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    std::printf("{\"count\": %d, \"focused\": %d, \"selected\": [", count, focused);
    int row = -1;
    bool first = true;
    while ((row = static_cast<int>(
                send(control, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED))) >= 0) {
        std::printf("%s%d", first ? "" : ", ", row);
        first = false;
    }
    std::printf("], \"rows\": [");
    for (int i = 0; i < count && i < ROW_LIMIT; ++i) {
        std::printf("%s[", i == 0 ? "" : ", ");
        for (int column = 0; column < columns; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = reinterpret_cast<wchar_t*>(remote.at(sizeof(LVITEMW)));
            item.cchTextMax = TEXT_UNITS;
            WriteProcessMemory(remote.process, remote.memory, &item, sizeof item, nullptr);
            send(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(remote.memory));
            wchar_t text[TEXT_UNITS] = L"";
            ReadProcessMemory(remote.process, remote.at(sizeof(LVITEMW)), text, sizeof text,
                              nullptr);
            text[TEXT_UNITS - 1] = L'\0';
            std::printf("%s%s", column == 0 ? "" : ", ", json_string(text).c_str());
        }
        std::printf("]");
    }
    std::printf("]}\n");
    return 0;
}

int select(HWND control, int row) {
    RemoteBuffer remote(control, sizeof(LVITEMW));
    if (!remote.memory) {
        return 1;
    }
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    WriteProcessMemory(remote.process, remote.memory, &item, sizeof item, nullptr);
    send(control, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
         reinterpret_cast<LPARAM>(remote.memory));
    if (row >= 0) {
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        WriteProcessMemory(remote.process, remote.memory, &item, sizeof item, nullptr);
        send(control, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
             reinterpret_cast<LPARAM>(remote.memory));
    }
    return 0;
}

int hold_hotkey(int seconds) {
    if (!RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT | MOD_SHIFT | MOD_NOREPEAT, 'P')) {
        std::printf("taken\n");
        std::fflush(stdout);
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_HOTKEY) {
            std::printf("hotkey\n");
            std::fflush(stdout);
        } else if (message.message == WM_TIMER && message.wParam == timer) {
            break;
        }
    }
    UnregisterHotKey(nullptr, 1);
    return 0;
}

// Keeps the file open for reading with no sharing, as a program that locks
// it does, until the time is up or the process is ended.
int hold_file(const wchar_t* path, int seconds) {
    const HANDLE file =
        CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("not held\n");
        std::fflush(stdout);
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    CloseHandle(file);
    return 0;
}

} // namespace

int widths(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    const auto header = reinterpret_cast<HWND>(send(control, LVM_GETHEADER, 0, 0));
    const auto columns = header ? static_cast<int>(send(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    std::printf("{\"client\": %ld, \"columns\": [", client.right - client.left);
    for (int i = 0; i < columns; ++i) {
        std::printf(
            "%s%ld", i ? ", " : "",
            static_cast<long>(send(control, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0)));
    }
    std::printf("]}\n");
    return 0;
}

int wmain(int count, wchar_t** arguments) {
    if (count == 3 && std::wcscmp(arguments[1], L"hold-hotkey") == 0) {
        return hold_hotkey(static_cast<int>(std::wcstol(arguments[2], nullptr, 10)));
    }
    if (count == 4 && std::wcscmp(arguments[1], L"hold-file") == 0) {
        return hold_file(arguments[2], static_cast<int>(std::wcstol(arguments[3], nullptr, 10)));
    }
    if (count < 4) {
        std::fprintf(stderr, "usage: pellix-list-probe rows|select|widths CLASS ID [ROW] | "
                             "hold-hotkey SECONDS | hold-file PATH SECONDS\n");
        return 2;
    }
    const HWND window = FindWindowW(arguments[2], nullptr);
    const HWND control =
        window ? GetDlgItem(window, std::wcstol(arguments[3], nullptr, 10)) : nullptr;
    if (!control) {
        return 1;
    }
    if (std::wcscmp(arguments[1], L"rows") == 0) {
        return rows(control);
    }
    if (std::wcscmp(arguments[1], L"widths") == 0) {
        return widths(control);
    }
    if (std::wcscmp(arguments[1], L"select") == 0 && count == 5) {
        return select(control, static_cast<int>(std::wcstol(arguments[4], nullptr, 10)));
    }
    return 2;
}
