// The settings window on the UI thread: creation and layout from the layout
// table at the window's DPI, the painted icon and buttons, refresh, and the
// command of each control posted to the owner; the frame (window/top_window)
// does the rest.
#include "window/settings_window_win32.hpp"

#include "base/wide_text.hpp"
#include "base/win32_resource.hpp"
#include "state/fix_count.hpp"
#include "window/gdiplus_flat_win32.hpp"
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
constexpr int BUTTON_TEXT_LIMIT = 64; // 63 characters and the NUL

// One window's state, owned by the window (UI thread only).
struct SettingsWindow {
    WindowFrame frame;
    SettingsWindowOwner owner;
    bool focus_hidden = false;  // UISF_HIDEFOCUS: no focus cue until the keyboard is used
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

// GDI+ is started once per run and never shut down.
bool gdiplus_ready() {
    static const bool started = [] {
        const GdiplusStartupInput input{1, nullptr, FALSE, FALSE};
        ULONG_PTR token = 0;
        return GdiplusStartup(&token, &input, nullptr) == GDIP_OK;
    }();
    return started;
}

unique_gp_path rounded_path(const RoundedRect& rect) {
    GpPath* raw = nullptr;
    if (GdipCreatePath(GDIP_FILL_MODE_ALTERNATE, &raw) != GDIP_OK) {
        return {};
    }
    unique_gp_path path(raw);
    for (const Arc& arc : rounded_rect_arcs(rect)) {
        GdipAddPathArc(raw, arc.x, arc.y, arc.size, arc.size, arc.start_angle, arc.sweep_angle);
    }
    GdipClosePathFigure(raw);
    return path;
}

void fill_rounded(GpGraphics* graphics, const RoundedRect& rect, Rgb colour) {
    GpBrush* raw = nullptr;
    if (GdipCreateSolidFill(opaque_argb(colour), &raw) != GDIP_OK) {
        return;
    }
    const unique_gp_brush brush(raw);
    if (const unique_gp_path path = rounded_path(rect)) {
        GdipFillPath(graphics, brush.get(), path.get());
    }
}

void outline_rounded(GpGraphics* graphics, const RoundedRect& rect, Rgb colour, float width) {
    GpPen* raw = nullptr;
    if (GdipCreatePen1(opaque_argb(colour), width, GDIP_UNIT_PIXEL, &raw) != GDIP_OK) {
        return;
    }
    const unique_gp_pen pen(raw);
    if (const unique_gp_path path = rounded_path(rect)) {
        GdipDrawPath(graphics, pen.get(), path.get());
    }
}

// The focus cue shows on the focused control unless the window's UI state
// hides it (a window opened with the mouse, until the keyboard is used).
bool focus_cue_shown(const SettingsWindow& record, const DRAWITEMSTRUCT& item) {
    return (item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0 &&
           !record.focus_hidden;
}

bool keyboard_cues_always_on() {
    BOOL on = FALSE;
    return SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &on, 0) && on;
}

// A rectangle's outline `width` pixels wide, inside it.
void frame(HDC dc, RECT rect, Rgb colour, int width) {
    const unique_hbrush brush(CreateSolidBrush(colorref(colour)));
    for (int i = 0; i < width && rect.right - rect.left > 1 && rect.bottom - rect.top > 1; ++i) {
        FrameRect(dc, &rect, brush.get());
        InflateRect(&rect, -1, -1);
    }
}

void draw_label(HDC dc, HWND control, HFONT font, Rgb colour, RECT rect, UINT format) {
    std::array<wchar_t, BUTTON_TEXT_LIMIT> text{};
    GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF old_colour = SetTextColor(dc, colorref(colour));
    {
        const selected_object selected(dc, font);
        DrawTextW(dc, text.data(), -1, &rect, format | DT_SINGLELINE | DT_NOPREFIX);
    }
    SetTextColor(dc, old_colour);
    SetBkMode(dc, old_mode);
}

// The rounded face of the window's own colours, anti-aliased by GDI+.
void paint_rounded_face(const DRAWITEMSTRUCT& item, const ButtonShapes& shapes,
                        const ButtonColours& colours, bool focus) {
    GpGraphics* raw = nullptr;
    if (!gdiplus_ready() || GdipCreateFromHDC(item.hDC, &raw) != GDIP_OK) {
        return;
    }
    const unique_gp_graphics graphics(raw);
    GdipSetSmoothingMode(raw, GDIP_SMOOTHING_ANTI_ALIAS);
    GdipSetPixelOffsetMode(raw, GDIP_PIXEL_OFFSET_HALF);
    fill_rounded(raw, shapes.edge, colours.edge);
    fill_rounded(raw, shapes.face, colours.face);
    if (focus) {
        outline_rounded(raw, shapes.focus_ring, colours.text, shapes.focus_pen_width);
    }
} // the drawing surface is released before GDI draws on the same DC

// High contrast: a plain button in the system's colours, ringed by its text colour.
void paint_plain_face(const DRAWITEMSTRUCT& item, const ButtonShapes& shapes,
                      const ButtonColours& colours, bool focus, unsigned dpi) {
    const int line = std::max(1, scale_to_dpi(1, dpi));
    const unique_hbrush face(CreateSolidBrush(colorref(colours.face)));
    FillRect(item.hDC, &item.rcItem, face.get());
    frame(item.hDC, item.rcItem, colours.edge, line);
    if (focus) {
        const int inset = scale_to_dpi(4, dpi);
        RECT ring = item.rcItem;
        InflateRect(&ring, -inset, -inset);
        OffsetRect(&ring, 0, shapes.text.top - item.rcItem.top);
        frame(item.hDC, ring, colours.text, line);
    }
}

void draw_button(const SettingsWindow& record, const DRAWITEMSTRUCT& item) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focus = focus_cue_shown(record, item);
    const PixelRect rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    const ButtonColours& colours =
        button_colours(record.frame.palette, static_cast<int>(item.CtlID));
    const ButtonShapes shapes = button_shapes(rect, record.frame.dpi, pressed, colours.border);

    FillRect(item.hDC, &item.rcItem, background_of(record));
    if (record.frame.palette.painted_faces) {
        paint_rounded_face(item, shapes, colours, focus);
    } else {
        paint_plain_face(item, shapes, colours, focus, record.frame.dpi);
    }
    draw_label(item.hDC, item.hwndItem, font_for(record.frame.fonts, FontRole::BodySemibold),
               colours.text,
               RECT{shapes.text.left, shapes.text.top, shapes.text.right, shapes.text.bottom},
               DT_CENTER | DT_VCENTER);
}

// A link: underlined text in the link colour, its focus ring close around it.
void draw_link(const SettingsWindow& record, const DRAWITEMSTRUCT& item) {
    FillRect(item.hDC, &item.rcItem, background_of(record));
    const int pad = scale_to_dpi(LINK_PADDING, record.frame.dpi);
    RECT text_rect = item.rcItem;
    text_rect.left += pad;
    const HFONT font = font_for(record.frame.fonts, FontRole::Link);
    draw_label(item.hDC, item.hwndItem, font, record.frame.palette.link, text_rect,
               DT_LEFT | DT_VCENTER);
    if (focus_cue_shown(record, item)) {
        std::array<wchar_t, BUTTON_TEXT_LIMIT> text{};
        GetWindowTextW(item.hwndItem, text.data(), static_cast<int>(text.size()));
        RECT measured = text_rect;
        {
            const selected_object selected(item.hDC, font);
            DrawTextW(item.hDC, text.data(), -1, &measured,
                      DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        }
        RECT ring = item.rcItem;
        ring.right = std::min(item.rcItem.right, measured.right + pad);
        frame(item.hDC, ring, record.frame.palette.text,
              std::max(1, scale_to_dpi(1, record.frame.dpi)));
    }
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

// Every owner-drawn control repaints for a change of the focus cue or the colours.
void redraw_owner_drawn(const SettingsWindow& record) {
    const auto specs = settings_controls();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        if (record.frame.controls[i] && is_owner_drawn(specs[i].id)) {
            InvalidateRect(record.frame.controls[i], nullptr, TRUE);
        }
    }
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

// What the dialog keyboard handling and the system decide: hidden after a
// mouse opening, shown once the keyboard is used. The default handling then
// passes the state on to every child.
void on_update_ui_state(SettingsWindow& record, WPARAM wparam) {
    if ((HIWORD(wparam) & UISF_HIDEFOCUS) == 0) {
        return;
    }
    const WORD action = LOWORD(wparam);
    const bool hidden = action == UIS_SET          ? true
                        : action == UIS_CLEAR      ? false
                        : action == UIS_INITIALIZE ? !keyboard_cues_always_on()
                                                   : record.focus_hidden;
    if (hidden != record.focus_hidden) {
        record.focus_hidden = hidden;
        redraw_owner_drawn(record);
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
                                   &settings_window};

std::optional<LRESULT> handle_message(HWND window, SettingsWindow& record, UINT message,
                                      WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        paint(window, record);
        return 0;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (is_link(static_cast<int>(item.CtlID))) {
            draw_link(record, item);
        } else {
            draw_button(record, item);
        }
        return TRUE;
    }
    case DM_GETDEFID:
        return default_id(window);
    case WM_UPDATEUISTATE:
        on_update_ui_state(record, wparam);
        return std::nullopt;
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
    record->focus_hidden = !keyboard_cues_always_on();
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
    set_control_text(window, ID_STATUS, wide_text(settings_status_text(view.paused, view.layout)));
    refresh_fix_count(window);
    const CheckMarks marks =
        settings_check_marks(view.keyboard_choice, view.paused, view.start_with_windows);
    const auto mark = [window](int id, bool checked) {
        SendDlgItemMessageW(window, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    };
    mark(ID_KEYBOARD_AUTO, marks.keyboard_auto);
    mark(ID_KEYBOARD_QWERTY, marks.keyboard_qwerty);
    mark(ID_KEYBOARD_ZURO, marks.keyboard_zuro);
    mark(ID_PAUSE, marks.paused);
    mark(ID_START_WITH_WINDOWS, marks.start_with_windows);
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
