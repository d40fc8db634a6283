// The "About Pellix" window on the UI thread: the heading with the version,
// the notices read from the executable's resource into the read-only box, and
// what closes it; the frame (window/top_window) does the rest.
#include "window/about_window_win32.hpp"

#include "base/wide_text.hpp"
#include "window/about_layout.hpp"
#include "window/resource_ids.hpp"
#include "window/top_window_win32.hpp"

#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pellix {
namespace {

constexpr wchar_t ABOUT_CLASS[] = L"PellixAbout";
constexpr wchar_t ABOUT_TITLE[] = L"About Pellix";

struct AboutWindow {
    WindowFrame frame;
};

HWND about_window = nullptr;

// The notices resource as it is stored: UTF-8 that lives as long as the
// module. Empty when it is missing.
std::string_view notices_resource(HINSTANCE module) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDR_NOTICES), MAKEINTRESOURCEW(10));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) {
        return {};
    }
    return {static_cast<const char*>(bytes), SizeofResource(module, found)};
}

std::optional<LRESULT> handle_message(HWND window, AboutWindow&, UINT message, WPARAM wparam,
                                      LPARAM) {
    if (message != WM_COMMAND) {
        return std::nullopt;
    }
    const int id = LOWORD(wparam);
    if (id == ID_ABOUT_CLOSE || id == ID_DIALOG_OK || id == ID_DIALOG_CANCEL) {
        DestroyWindow(window);
    }
    return 0;
}

constexpr WindowKind<AboutWindow> ABOUT_KIND{
    {ABOUT_CLASS, ABOUT_TITLE, ABOUT_CLIENT_WIDTH, ABOUT_CLIENT_HEIGHT,
     [] { return std::span<const ControlSpec>(about_controls()); }, &about_window, ID_ABOUT_CLOSE},
    handle_message};

void create_about_window() {
    // comctl32 is loaded on its first call: before then its button and edit
    // classes, which the manifest asks for, are not registered.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const HWND window = create_top_window<AboutWindow, ABOUT_KIND>(std::make_unique<AboutWindow>());
    if (!window) {
        return;
    }
    SetDlgItemTextW(window, ID_ABOUT_HEADING, about_heading().c_str());
    if (const HWND box = GetDlgItem(window, ID_ABOUT_NOTICES)) {
        // An edit control holds 32,767 characters unless told otherwise.
        const std::wstring notices =
            wide_text(notices_for_display(notices_resource(GetModuleHandleW(nullptr))));
        SendMessageW(box, EM_SETLIMITTEXT, notices.size() + 1, 0);
        SetWindowTextW(box, notices.c_str());
    }
    // On Close, so that Esc and Enter reach the dialog keyboard handling.
    show_new_window(window, ID_ABOUT_CLOSE);
}

} // namespace

void show_about_window() {
    if (!raise_window(ABOUT_KIND.frame)) {
        create_about_window();
    }
}

void close_about_window() {
    close_window(ABOUT_KIND.frame);
}

HWND about_window_handle() {
    return live_window(ABOUT_KIND.frame);
}

} // namespace pellix
