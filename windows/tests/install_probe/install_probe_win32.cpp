// pellix-install-probe.exe: what the install suite needs to see or do inside
// the prefix that the Linux side cannot.
//
//   shortcut <link>           loads the shell link through IShellLinkW and
//                             prints its target and its description, one per
//                             line (UTF-8); exit 1 when it cannot be read
//   description <exe>         prints the file description of the executable's
//                             version record; exit 1 when it has none
//   hold <file> <ready> <release>
//                             opens the file with no sharing at all, creates
//                             the file <ready>, and keeps the lock until the
//                             file <release> exists; exit 1 when it cannot
//                             open the file
//   run <NAME=value>... -- <program> [<argument>...]
//                             runs the program with those environment
//                             variables changed ("NAME=" removes one), waits
//                             for it and exits with its exit code
//   message <title>           prints the text of the message box with that
//                             title; exit 1 when there is none
//
// Exit code 2 means the arguments were wrong.
#include "base/win32_resource.hpp"

#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void print_line_utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    std::fputs(out.c_str(), stdout);
    std::fputs("\n", stdout);
}

int read_shortcut(const wchar_t* link_path) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return 1;
    }
    int result = 1;
    {
        pellix::com_ptr<IShellLinkW> link;
        pellix::com_ptr<IPersistFile> file;
        wchar_t target[MAX_PATH] = L"";
        wchar_t description[INFOTIPSIZE] = L"";
        if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IShellLinkW, link.put_void())) &&
            SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.put_void())) &&
            SUCCEEDED(file->Load(link_path, STGM_READ)) &&
            SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
            SUCCEEDED(link->GetDescription(description, INFOTIPSIZE))) {
            print_line_utf8(target);
            print_line_utf8(description);
            result = 0;
        }
    }
    CoUninitialize();
    return result;
}

int print_description(const wchar_t* exe) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe, &ignored);
    if (size == 0) {
        return 1;
    }
    std::vector<unsigned char> record(size);
    if (!GetFileVersionInfoW(exe, 0, size, record.data())) {
        return 1;
    }
    struct Translation {
        WORD language;
        WORD code_page;
    };
    void* found = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", &found, &length) ||
        length < sizeof(Translation)) {
        return 1;
    }
    const auto* translation = static_cast<const Translation*>(found);
    wchar_t query[64];
    std::swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\FileDescription", translation->language,
                  translation->code_page);
    if (!VerQueryValueW(record.data(), query, &found, &length) || length == 0) {
        return 1;
    }
    print_line_utf8(static_cast<const wchar_t*>(found));
    return 0;
}

bool exists(const wchar_t* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

int hold(const wchar_t* path, const wchar_t* ready, const wchar_t* release) {
    const pellix::unique_file file(
        CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return 1;
    }
    pellix::unique_file(CreateFileW(ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    while (!exists(release)) {
        Sleep(20);
    }
    return 0;
}

// Quotes an argument the way the program's own argument parsing undoes;
// enough for paths and switches.
std::wstring quoted(const wchar_t* argument) {
    const std::wstring text = argument;
    if (!text.empty() && text.find_first_of(L" \t\"") == std::wstring::npos) {
        return text;
    }
    return L"\"" + text + L"\"";
}

int run(int count, wchar_t** arguments) {
    int index = 2;
    for (; index < count && std::wcscmp(arguments[index], L"--") != 0; ++index) {
        const std::wstring setting = arguments[index];
        const std::size_t equals = setting.find(L'=');
        if (equals == std::wstring::npos || equals == 0) {
            return 2;
        }
        const std::wstring name = setting.substr(0, equals);
        const std::wstring value = setting.substr(equals + 1);
        SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
    }
    if (index + 1 >= count) {
        return 2;
    }
    std::wstring command_line;
    for (int i = index + 1; i < count; ++i) {
        command_line += (i > index + 1 ? L" " : L"") + quoted(arguments[i]);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(arguments[index + 1], command_line.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "cannot start the program: error %lu\n", GetLastError());
        return 3;
    }
    const pellix::unique_handle thread(process.hThread);
    const pellix::unique_handle owner(process.hProcess);
    WaitForSingleObject(owner.get(), INFINITE);
    DWORD code = 3;
    GetExitCodeProcess(owner.get(), &code);
    return static_cast<int>(code);
}

int message_text(const wchar_t* title) {
    constexpr int MESSAGE_TEXT_CONTROL = 0xFFFF; // the text's control in a message box
    const HWND box = FindWindowW(L"#32770", title);
    if (box == nullptr) {
        return 1;
    }
    wchar_t text[1024] = L"";
    GetDlgItemTextW(box, MESSAGE_TEXT_CONTROL, text, 1024);
    print_line_utf8(text);
    return 0;
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    if (count == 3 && std::wcscmp(arguments[1], L"shortcut") == 0) {
        return read_shortcut(arguments[2]);
    }
    if (count == 3 && std::wcscmp(arguments[1], L"description") == 0) {
        return print_description(arguments[2]);
    }
    if (count >= 4 && std::wcscmp(arguments[1], L"run") == 0) {
        return run(count, arguments);
    }
    if (count == 3 && std::wcscmp(arguments[1], L"message") == 0) {
        return message_text(arguments[2]);
    }
    if (count == 5 && std::wcscmp(arguments[1], L"hold") == 0) {
        return hold(arguments[2], arguments[3], arguments[4]);
    }
    std::fputs("usage: pellix-install-probe.exe shortcut <link> | description <exe> | hold <file> "
               "<ready> <release> | run <NAME=value>... -- <program> [<argument>...] | message "
               "<title>\n",
               stderr);
    return 2;
}
