// The settings window on the UI thread: creation and layout from the layout
// table at the window's DPI, the painted icon and buttons, refresh, and the
// command of each control posted to the owner; the frame (window/top_window)
// does the rest.
#include "window/settings_window_win32.hpp"

#include "base/wide_text.hpp"
#include "base/win32_resource.hpp"
#include "state/fix_count.hpp"
#include "window/resource_ids.hpp"
#include "window/settings_layout.hpp"
#include "window/top_window_win32.hpp"
#include "window/ui_command.hpp"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>

namespace pellix {
namespace {

constexpr wchar_t SETTINGS_CLASS[] = L"PellixSettings";

// One window's state, owned by the window (UI thread only).
struct SettingsWindow {
    WindowFrame frame;
    SettingsWindowOwner owner;
    long long show_ticks = 0;   // when show_settings_window began creating it
    double first_paint_ms = -1; // -1 until the first WM_PAINT
};

// The one settings window, null when none exists.
HWND settings_window = nullptr;

SettingsWindow* record_of(HWND window) {
    return pellix::record_of<SettingsWindow>(window);
}

HBRUSH background_of(const SettingsWindow& record) {
    return background_or_default(record.frame.background);
}

long long performance_ticks() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Sets a control's text only when it differs, so the one-second refresh
// repaints nothing while the count stands still.
void set_control_text(HWND window, int id, const std::wstring& text) {
    HWND control = GetDlgItem(window, id);
    if (!control) {
        return;
    }
    std::array<wchar_t, 128> current{};
    const int length = GetWindowTextW(control, current.data(), static_cast<int>(current.size()));
    if (length >= 0 &&
        std::wstring_view(current.data(), static_cast<std::size_t>(length)) == text) {
        return;
    }
    SetWindowTextW(control, text.c_str());
}

void refresh_fix_count(HWND window) {
    const FixCountText text = fix_count_text();
    set_control_text(window, ID_COUNT_NUMBER, wide_text(text.count));
    set_control_text(window, ID_COUNT_LABEL, wide_text(text.phrase));
}

void paint(HWND window, SettingsWindow& record) {
    const paint_scope painting(window);
    if (record.first_paint_ms < 0 && record.show_ticks != 0) {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        record.first_paint_ms = static_cast<double>(performance_ticks() - record.show_ticks) *
                                1000.0 / static_cast<double>(frequency.QuadPart);
    }
    if (!painting.dc()) {
        return;
    }
    // At the layout's DPI, like every control: the icon sits left of the title.
    const int size = scale_to_dpi(SETTINGS_ICON_SIZE, record.frame.dpi);
    const int at = scale_to_dpi(SETTINGS_ICON_POSITION, record.frame.dpi);
    // A shared icon belongs to the system: it is never destroyed here.
    auto icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PELLIX_ICON),
                                      IMAGE_ICON, size, size, LR_SHARED));
    if (icon) {
        DrawIconEx(painting.dc(), at, at, icon, size, size, 0, nullptr, DI_NORMAL);
    }
}

// Enter does what Space does on the focused control: the dialog keyboard
// handling asks for the default id and sends that control's command. Without
// a focused control with a command, Enter is IDOK, which closes the window.
LRESULT default_id(HWND window) {
    HWND focus = GetFocus();
    if (!focus || GetParent(focus) != window) {
        return 0;
    }
    const int id = GetDlgCtrlID(focus);
    if (settings_command(id).kind == UiCommandKind::None) {
        return 0;
    }
    return MAKELRESULT(id, DC_HASDEFID);
}

// Every command goes to the owner, which carries it out and refreshes this
// window once. Without an owner to take it, closing still closes.
void post_command(HWND window, const SettingsWindow& record, int control_id) {
    const UiCommand command = settings_command(control_id);
    if (command.kind == UiCommandKind::None) {
        return;
    }
    const bool posted =
        record.owner.command_target != nullptr &&
        PostMessageW(record.owner.command_target, UI_COMMAND_MESSAGE,
                     static_cast<WPARAM>(ui_command_parameter(command)), 0) != FALSE;
    if (!posted && command.kind == UiCommandKind::CloseWindow) {
        DestroyWindow(window);
    }
}

// The colours a static text, radio button, check box or owner-drawn
// button is drawn and erased in.
LRESULT control_colours(SettingsWindow& record, HDC dc, HWND control) {
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, colorref(record.frame.palette.background));
    SetTextColor(dc, colorref(static_text_colour(record.frame.palette, GetDlgCtrlID(control))));
    return reinterpret_cast<LRESULT>(background_of(record));
}

constexpr FrameSpec SETTINGS_FRAME{SETTINGS_CLASS,
                                   L"Pellix",
                                   SETTINGS_CLIENT_WIDTH,
                                   SETTINGS_CLIENT_HEIGHT,
                                   [] { return std::span<const ControlSpec>(settings_controls()); },
                                   &settings_window,
                                   ID_CLOSE};

std::optional<LRESULT> handle_message(HWND window, SettingsWindow& record, UINT message,
                                      WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        paint(window, record);
        return 0;
    case DM_GETDEFID:
        return default_id(window);
    case WM_COMMAND:
        post_command(window, record, LOWORD(wparam));
        return 0;
    case WM_TIMER:
        refresh_fix_count(window);
        return 0;
    case WM_CTLCOLORSTATIC: // static texts, radio buttons and check boxes
    case WM_CTLCOLORBTN:    // what an owner-drawn button erases to
        return control_colours(record, reinterpret_cast<HDC>(wparam),
                               reinterpret_cast<HWND>(lparam));
    default:
        return std::nullopt;
    }
}

constexpr WindowKind<SettingsWindow> SETTINGS_KIND{SETTINGS_FRAME, handle_message};

void create_settings_window(const SettingsWindowOwner& owner) {
    auto made = std::make_unique<SettingsWindow>();
    made->owner = owner;
    made->show_ticks = performance_ticks();

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const HWND window = create_top_window<SettingsWindow, SETTINGS_KIND>(std::move(made));
    if (!window) {
        return;
    }
    SettingsWindow* record = record_of(window);
    // As a dialog does: the focus cue starts hidden unless keyboard cues are
    // always on; the system then decides by the last input, the mouse's or the
    // keyboard's, and the keyboard shows it from then on.
    record->frame.focus_hidden = !keyboard_cues_always_on();
    SendMessageW(window, WM_CHANGEUISTATE,
                 MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    refresh_settings_window();
    SetTimer(window, SETTINGS_TIMER_ID, SETTINGS_TIMER_PERIOD_MS, nullptr);
    show_new_window(window, ID_CLOSE);
}

} // namespace

void show_settings_window(const SettingsWindowOwner& owner) {
    refresh_settings_window();
    if (!raise_window(SETTINGS_FRAME)) {
        create_settings_window(owner);
    }
}

void refresh_settings_window() {
    const HWND window = live_window(SETTINGS_FRAME);
    const SettingsWindow* record = window ? record_of(window) : nullptr;
    if (!record || !record->owner.view) {
        return;
    }
    const SettingsView view = record->owner.view();
    set_control_text(window, ID_STATUS,
                     wide_text(settings_status_text(view.paused, view.layout, view.board)));
    refresh_fix_count(window);
    const CheckMarks marks = settings_check_marks(view);
    const auto mark = [window](int id, bool checked) {
        SendDlgItemMessageW(window, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    };
    mark(ID_KEYBOARD_AUTO, marks.keyboard_auto);
    mark(ID_KEYBOARD_QWERTY, marks.keyboard_qwerty);
    mark(ID_KEYBOARD_ZURO, marks.keyboard_zuro);
    mark(ID_PAUSE, marks.paused);
    mark(ID_START_WITH_WINDOWS, marks.start_with_windows);
    for (std::size_t i = 0; i < ENGLISH_SPELLING_COUNT; ++i) {
        mark(ID_SPELLING_AMERICAN + static_cast<int>(i), marks.spelling[i]);
    }
    for (std::size_t i = 0; i < LANGUAGE_BOX_COUNT; ++i) {
        mark(ID_LANGUAGE_FRENCH + static_cast<int>(i), marks.languages[i]);
    }
}

void close_settings_window() {
    close_window(SETTINGS_FRAME);
}

HWND settings_window_handle() {
    return live_window(SETTINGS_FRAME);
}

double settings_window_first_paint_ms() {
    const HWND window = live_window(SETTINGS_FRAME);
    const SettingsWindow* record = window ? record_of(window) : nullptr;
    return record ? record->first_paint_ms : -1;
}

} // namespace pellix
