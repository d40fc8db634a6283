#include "window/top_window_win32.hpp"

#include "window/painted_controls_win32.hpp"

namespace pellix {

namespace {

SIZE outer_size(const FrameSpec& spec, unsigned dpi) {
    return outer_size_for_dpi(spec.client_width, spec.client_height, SETTINGS_WINDOW_STYLE, dpi);
}

// As a dialog does: the focused control is kept while another window is
// active and gets the focus back when this one is active again.
LRESULT on_activate(HWND window, WindowFrame& frame, WPARAM wparam, LPARAM lparam) {
    if (LOWORD(wparam) == WA_INACTIVE) {
        const HWND focused = GetFocus();
        frame.focus = focused && IsChild(window, focused) ? focused : nullptr;
    } else if (frame.focus && IsWindow(frame.focus)) {
        SetFocus(frame.focus);
        return 0;
    }
    return DefWindowProcW(window, WM_ACTIVATE, wparam, lparam);
}

// The table's owner-drawn buttons repaint for a change of the focus cue.
void redraw_owner_drawn(const WindowFrame& frame, const FrameSpec& spec) {
    const std::span<const ControlSpec> specs = spec.controls();
    for (std::size_t i = 0; i < specs.size() && i < frame.controls.size(); ++i) {
        if (frame.controls[i] && (specs[i].style & 0xF) == STYLE_OWNER_DRAW) {
            InvalidateRect(frame.controls[i], nullptr, TRUE);
        }
    }
}

// What the dialog keyboard handling and the system decide: hidden after a
// mouse opening, shown once the keyboard is used. The default handling then
// passes the state on to every child.
void on_update_ui_state(WindowFrame& frame, const FrameSpec& spec, WPARAM wparam) {
    if ((HIWORD(wparam) & UISF_HIDEFOCUS) == 0) {
        return;
    }
    const WORD action = LOWORD(wparam);
    const bool hidden = action == UIS_SET          ? true
                        : action == UIS_CLEAR      ? false
                        : action == UIS_INITIALIZE ? !keyboard_cues_always_on()
                                                   : frame.focus_hidden;
    if (hidden != frame.focus_hidden) {
        frame.focus_hidden = hidden;
        redraw_owner_drawn(frame, spec);
    }
}

// Enter does what Space does on a focused painted button, as on a system
// one: the dialog keyboard handling asks for the default id and sends that
// button's command. Elsewhere Enter is IDOK.
LRESULT default_id(HWND window) {
    const HWND focus = GetFocus();
    if (!focus || GetParent(focus) != window ||
        (GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK) != BS_OWNERDRAW) {
        return 0;
    }
    return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
}

} // namespace

bool keyboard_cues_always_on() {
    BOOL on = FALSE;
    return SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &on, 0) && on;
}

void open_frame(HWND window, WindowFrame& frame, const FrameSpec& spec, HINSTANCE module) {
    frame.added_fonts = add_embedded_fonts(module);
    read_palette(frame.palette, frame.background);
    *spec.slot = window;
}

void close_frame(HWND window, const FrameSpec& spec) {
    if (*spec.slot == window) {
        *spec.slot = nullptr;
    }
}

LRESULT frame_message(HWND window, WindowFrame& frame, const FrameSpec& spec, UINT message,
                      WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ACTIVATE:
        return on_activate(window, frame, wparam, lparam);
    case WM_CTLCOLORSTATIC: // static texts, and read-only boxes
    case WM_CTLCOLORBTN: {  // what a painted button erases to
        auto dc = reinterpret_cast<HDC>(wparam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colorref(frame.palette.text));
        return reinterpret_cast<LRESULT>(background_or_default(frame.background));
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        draw_painted_control(frame, item, static_cast<int>(item.CtlID) == spec.accented_button);
        return TRUE;
    }
    case WM_UPDATEUISTATE:
        on_update_ui_state(frame, spec, wparam);
        return DefWindowProcW(window, message, wparam, lparam);
    case DM_GETDEFID:
        return default_id(window);
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wparam), &client, background_or_default(frame.background));
        return 1;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE: // high contrast turned on or off comes as SPI_SETHIGHCONTRAST
        if (read_palette(frame.palette, frame.background)) {
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        return DefWindowProcW(window, message, wparam, lparam);
    case WM_GETDPISCALEDSIZE:
        // The frame around an exact client area, so the suggested rectangle of
        // the WM_DPICHANGED that follows already fits the layout.
        *reinterpret_cast<SIZE*>(lparam) = outer_size(spec, static_cast<unsigned>(wparam));
        return TRUE;
    case WM_DPICHANGED:
        change_frame_dpi(window, frame, spec, LOWORD(wparam),
                         *reinterpret_cast<const RECT*>(lparam));
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY: // the children go next: the window is no longer the kind's one
        close_frame(window, spec);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

void change_frame_dpi(HWND window, WindowFrame& frame, const FrameSpec& spec, unsigned dpi,
                      const RECT& suggested) {
    frame.dpi = dpi == 0 ? 96 : dpi;
    move_to_suggested_rect(window, suggested, spec.client_width, spec.client_height, frame.dpi);
    // The controls still hold the old fonts until the layout below.
    frame.fonts = create_window_fonts(frame.added_fonts, frame.dpi);
    lay_out_controls(window, spec.controls(), frame.controls, frame.fonts, frame.dpi);
}

void lay_out_new_window(HWND window, WindowFrame& frame, const FrameSpec& spec, HINSTANCE module) {
    frame.dpi = GetDpiForWindow(window);
    if (frame.dpi == 0) {
        frame.dpi = 96;
    }
    const SIZE outer = outer_size(spec, frame.dpi);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(window, nullptr, work.left + (work.right - work.left - outer.cx) / 2,
                 work.top + (work.bottom - work.top - outer.cy) / 2, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    frame.fonts = create_window_fonts(frame.added_fonts, frame.dpi);
    const std::span<const ControlSpec> specs = spec.controls();
    frame.controls.assign(specs.size(), nullptr);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        frame.controls[i] =
            create_control(window, module, specs[i], specs[i].text, frame.fonts, frame.dpi);
    }
}

void show_new_window(HWND window, int focus_id) {
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(GetDlgItem(window, focus_id));
}

HWND live_window(const FrameSpec& spec) {
    return *spec.slot && IsWindow(*spec.slot) ? *spec.slot : nullptr;
}

bool raise_window(const FrameSpec& spec) {
    const HWND window = live_window(spec);
    if (!window) {
        *spec.slot = nullptr;
        return false;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    return true;
}

void close_window(const FrameSpec& spec) {
    if (const HWND window = live_window(spec)) {
        DestroyWindow(window);
    }
    *spec.slot = nullptr;
}

} // namespace pellix
