// pellix-install-probe.exe: what the install suite needs to see or do inside
// the prefix that the Linux side cannot.
//
//   shortcut <link>           loads the shell link through IShellLinkW and
//                             prints its target and its description, one per
//                             line (UTF-8); exit 1 when it cannot be read
//   hold <file> <ready> <release>
//                             opens the file with no sharing at all, creates
//                             the file <ready>, and keeps the lock until the
//                             file <release> exists; exit 1 when it cannot
//                             open the file
//
// Exit code 2 means the arguments were wrong.
#include "main/win32_resource.hpp"

#include <windows.h>

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <string>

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

bool exists(const wchar_t* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

int hold(const wchar_t* path, const wchar_t* ready, const wchar_t* release) {
    const pellix::unique_file file = pellix::make_unique_file(
        CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return 1;
    }
    pellix::make_unique_file(CreateFileW(ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    while (!exists(release)) {
        Sleep(20);
    }
    return 0;
}

} // namespace

int wmain(int count, wchar_t** arguments) {
    if (count == 3 && std::wcscmp(arguments[1], L"shortcut") == 0) {
        return read_shortcut(arguments[2]);
    }
    if (count == 5 && std::wcscmp(arguments[1], L"hold") == 0) {
        return hold(arguments[2], arguments[3], arguments[4]);
    }
    std::fputs("usage: pellix-install-probe.exe shortcut <link> | hold <file> <ready> <release>\n",
               stderr);
    return 2;
}
