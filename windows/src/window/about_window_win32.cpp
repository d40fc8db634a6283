// The "About Pellix" window on the UI thread: its controls from the layout
// table at the window's DPI, the notices read from the executable's
// resource, the window's colours. Its state is one record that lives from
// WM_NCCREATE to WM_NCDESTROY, reached through GWLP_USERDATA.
#include "window/about_window_win32.hpp"

#include "base/wide_text.hpp"
#include "window/about_layout.hpp"
#include "window/resource_ids.hpp"
#include "window/window_look_win32.hpp"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace pellix {
namespace {

constexpr wchar_t ABOUT_CLASS[] = L"PellixAbout";
constexpr wchar_t ABOUT_TITLE[] = L"About Pellix";

struct AboutWindow {
    unsigned dpi = 96;
    std::array<HWND, ABOUT_CONTROL_COUNT> controls{};
    WindowFonts fonts;
    EmbeddedFonts added_fonts;
    SettingsPalette palette;
    unique_hbrush background;
    HWND focus = nullptr; // the control to give the focus back to on activation
};

HWND about_window = nullptr;

AboutWindow* record_of(HWND window) {
    return reinterpret_cast<AboutWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool window_alive() {
    return about_window && IsWindow(about_window);
}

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

SIZE about_outer_size(unsigned dpi) {
    return outer_size_for_dpi(ABOUT_CLIENT_WIDTH, ABOUT_CLIENT_HEIGHT, SETTINGS_WINDOW_STYLE, dpi);
}

LRESULT handle_message(HWND window, AboutWindow& record, UINT message, WPARAM wparam,
                       LPARAM lparam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        if (id == ID_ABOUT_CLOSE || id == ID_DIALOG_OK || id == ID_DIALOG_CANCEL) {
            DestroyWindow(window);
        }
        return 0;
    }
    case WM_ACTIVATE:
        // The focus comes back to the control that had it, as in a dialog.
        if (LOWORD(wparam) == WA_INACTIVE) {
            const HWND focused = GetFocus();
            record.focus = focused && IsChild(window, focused) ? focused : nullptr;
        } else if (record.focus && IsWindow(record.focus)) {
            SetFocus(record.focus);
            return 0;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    case WM_CTLCOLORSTATIC: { // the heading, and the read-only box
        auto dc = reinterpret_cast<HDC>(wparam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colorref(record.palette.text));
        return reinterpret_cast<LRESULT>(background_or_default(record.background));
    }
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wparam), &client, background_or_default(record.background));
        return 1;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        if (read_palette(record.palette, record.background)) {
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        return DefWindowProcW(window, message, wparam, lparam);
    case WM_GETDPISCALEDSIZE:
        *reinterpret_cast<SIZE*>(lparam) = about_outer_size(static_cast<unsigned>(wparam));
        return TRUE;
    case WM_DPICHANGED:
        record.dpi = LOWORD(wparam) == 0 ? 96 : LOWORD(wparam);
        move_to_suggested_rect(window, *reinterpret_cast<const RECT*>(lparam), ABOUT_CLIENT_WIDTH,
                               ABOUT_CLIENT_HEIGHT, record.dpi);
        record.fonts = create_window_fonts(record.added_fonts, record.dpi);
        lay_out_controls(window, about_controls(), record.controls, record.fonts, record.dpi);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

LRESULT CALLBACK about_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        if (!DefWindowProcW(window, message, wparam, lparam)) {
            return FALSE;
        }
        auto record = std::make_unique<AboutWindow>();
        record->added_fonts =
            add_embedded_fonts(reinterpret_cast<const CREATESTRUCTW*>(lparam)->hInstance);
        read_palette(record->palette, record->background);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record.release()));
        about_window = window;
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        const std::unique_ptr<AboutWindow> record(record_of(window));
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        if (about_window == window) {
            about_window = nullptr;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }
    AboutWindow* record = record_of(window);
    if (!record) {
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return handle_message(window, *record, message, wparam, lparam);
}

void create_about_window() {
    HINSTANCE module = GetModuleHandleW(nullptr);
    register_window_class(module, ABOUT_CLASS, about_window_proc);

    HWND window = CreateWindowExW(0, ABOUT_CLASS, ABOUT_TITLE, SETTINGS_WINDOW_STYLE, 0, 0, 100,
                                  100, nullptr, nullptr, module, nullptr);
    AboutWindow* record = window ? record_of(window) : nullptr;
    if (!record) {
        return;
    }
    record->dpi = place_centred(window, about_outer_size);

    record->fonts = create_window_fonts(record->added_fonts, record->dpi);
    const auto specs = about_controls();
    const std::wstring heading = about_heading();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const std::wstring_view text = specs[i].id == ID_ABOUT_HEADING ? heading : specs[i].text;
        record->controls[i] =
            create_control(window, module, specs[i], text, record->fonts, record->dpi);
    }
    if (const HWND box = GetDlgItem(window, ID_ABOUT_NOTICES)) {
        // An edit control holds 32,767 characters unless told otherwise.
        const std::wstring notices = wide_text(notices_for_display(notices_resource(module)));
        SendMessageW(box, EM_SETLIMITTEXT, notices.size() + 1, 0);
        SetWindowTextW(box, notices.c_str());
    }
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    // On Close, so that Esc and Enter reach the dialog keyboard handling.
    SetFocus(GetDlgItem(window, ID_ABOUT_CLOSE));
}

} // namespace

void show_about_window() {
    if (window_alive()) {
        ShowWindow(about_window, SW_SHOWNORMAL);
        SetForegroundWindow(about_window);
        return;
    }
    about_window = nullptr;
    create_about_window();
}

void close_about_window() {
    if (window_alive()) {
        DestroyWindow(about_window);
    }
    about_window = nullptr;
}

HWND about_window_handle() {
    return window_alive() ? about_window : nullptr;
}

} // namespace pellix
