// What the settings, words and About windows do alike. Each is one of a
// kind on the UI thread; its state is one record that lives from WM_NCCREATE
// to WM_NCDESTROY, reached through GWLP_USERDATA, and holds a WindowFrame:
// the DPI, the table's controls, the fonts and the colours. The frame answers
// the messages every one of these windows answers the same way (the
// background, the painted buttons and the focus cue, the focus given back on
// activation, the colours read again when the system's change, a new DPI,
// closing); the window's own procedure sees each message first.
#pragma once

#include "base/win32_resource.hpp"
#include "window/settings_layout.hpp"
#include "window/window_look_win32.hpp"

#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pellix {

// What every one of the windows keeps.
struct WindowFrame {
    unsigned dpi = 96;          // the layout's DPI: at creation, then each WM_DPICHANGED
    std::vector<HWND> controls; // the table's, in its order; null where one could not be made
    WindowFonts fonts;
    EmbeddedFonts added_fonts;
    SettingsPalette palette;   // the window's colours, or the system's in high contrast
    unique_hbrush background;  // palette.background
    HWND focus = nullptr;      // the control to give the focus back to on activation
    bool focus_hidden = false; // UISF_HIDEFOCUS: no focus cue until the keyboard is used
};

// A kind of window: its class, its title, its client area in units at 96 dpi,
// its control table, where the one window of the kind is kept (null when
// there is none) and its Close button, the one painted button accented.
struct FrameSpec {
    const wchar_t* class_name;
    const wchar_t* title;
    int client_width;
    int client_height;
    std::span<const ControlSpec> (*controls)();
    HWND* slot;
    int accented_button;
};

// The kind, and the procedure for the window's own messages: a result, or
// nothing to leave the message to the frame.
template <typename Record> struct WindowKind {
    FrameSpec frame;
    std::optional<LRESULT> (*handle)(HWND window, Record& record, UINT message, WPARAM wparam,
                                     LPARAM lparam);
};

template <typename Record> Record* record_of(HWND window) {
    return reinterpret_cast<Record*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Whether the user has asked for the focus and keyboard cues always to show.
bool keyboard_cues_always_on();

// WM_NCCREATE's part of the frame: the embedded faces added, the colours read,
// the window kept in its slot.
void open_frame(HWND window, WindowFrame& frame, const FrameSpec& spec, HINSTANCE module);

// WM_NCDESTROY's: the slot emptied if it still holds the window.
void close_frame(HWND window, const FrameSpec& spec);

// The messages the frame answers; DefWindowProcW's answer for the others.
LRESULT frame_message(HWND window, WindowFrame& frame, const FrameSpec& spec, UINT message,
                      WPARAM wparam, LPARAM lparam);

// WM_DPICHANGED: the suggested rectangle taken, the fonts and the table's
// layout at the new DPI.
void change_frame_dpi(HWND window, WindowFrame& frame, const FrameSpec& spec, unsigned dpi,
                      const RECT& suggested);

// A new window of the kind sized and centred at its DPI, with its fonts and
// the table's controls, each showing its table text.
void lay_out_new_window(HWND window, WindowFrame& frame, const FrameSpec& spec, HINSTANCE module);

// The window's first showing: in front, with the focus on the control `focus_id`.
void show_new_window(HWND window, int focus_id);

// The kind's window when it still exists, else null.
HWND live_window(const FrameSpec& spec);

// The kind's window shown and brought to the front; false when there is none.
bool raise_window(const FrameSpec& spec);

// The kind's window destroyed if there is one.
void close_window(const FrameSpec& spec);

template <typename Record, const WindowKind<Record>& kind>
LRESULT CALLBACK top_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto& create = *reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* made = static_cast<std::unique_ptr<Record>*>(create.lpCreateParams);
        if (!made || !*made || !DefWindowProcW(window, message, wparam, lparam)) {
            return FALSE;
        }
        std::unique_ptr<Record> record = std::move(*made);
        open_frame(window, record->frame, kind.frame, create.hInstance);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record.release()));
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        const std::unique_ptr<Record> record(record_of<Record>(window));
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        close_frame(window, kind.frame);
        return DefWindowProcW(window, message, wparam, lparam);
    }
    Record* record = record_of<Record>(window);
    if (!record) { // the few messages before WM_NCCREATE
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (const std::optional<LRESULT> result =
            kind.handle(window, *record, message, wparam, lparam)) {
        return *result;
    }
    return frame_message(window, record->frame, kind.frame, message, wparam, lparam);
}

// Creates the kind's window around `record`, which it owns from WM_NCCREATE
// on, laid out as lay_out_new_window does and not yet shown; null when it
// could not be made.
template <typename Record, const WindowKind<Record>& kind>
HWND create_top_window(std::unique_ptr<Record> record) {
    HINSTANCE module = GetModuleHandleW(nullptr);
    register_window_class(module, kind.frame.class_name, top_window_procedure<Record, kind>);
    HWND window = CreateWindowExW(0, kind.frame.class_name, kind.frame.title, SETTINGS_WINDOW_STYLE,
                                  0, 0, 100, 100, nullptr, nullptr, module, &record);
    Record* made = window ? record_of<Record>(window) : nullptr;
    if (!made) {
        return nullptr;
    }
    lay_out_new_window(window, made->frame, kind.frame, module);
    return window;
}

} // namespace pellix
