// The settings window on the UI thread: creation and layout from the layout
// table at the window's DPI, the painted icon and buttons, refresh, and the
// command of each control posted to the owner. Its state is one record that
// lives from WM_NCCREATE to WM_NCDESTROY, reached through GWLP_USERDATA.
#include "window/settings_window_win32.hpp"

#include "base/wide_text.hpp"
#include "base/win32_resource.hpp"
#include "state/fix_count.hpp"
#include "window/gdiplus_flat_win32.hpp"
#include "window/resource_ids.hpp"
#include "window/settings_layout.hpp"
#include "window/ui_command.hpp"
#include "window/window_look_win32.hpp"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <memory>
#include <string>

namespace pellix {
namespace {

constexpr wchar_t SETTINGS_CLASS[] = L"PellixSettings";
constexpr int BUTTON_TEXT_LIMIT = 64; // 63 characters and the NUL

// One window's state, owned by the window (UI thread only).
struct SettingsWindow {
    SettingsWindowOwner owner;
    unsigned dpi = 96; // the layout's DPI: at creation, then each WM_DPICHANGED
    std::array<HWND, SETTINGS_CONTROL_COUNT> controls{}; // table order; null if not created
    WindowFonts fonts;
    EmbeddedFonts added_fonts;
    HWND last_focus = nullptr;  // the control to give the focus back to on activation
    bool focus_hidden = false;  // UISF_HIDEFOCUS: no focus cue until the keyboard is used
    SettingsPalette palette;    // the window's colours, or the system's in high contrast
    unique_hbrush background;   // palette.background
    long long show_ticks = 0;   // when show_settings_window began creating it
    double first_paint_ms = -1; // -1 until the first WM_PAINT
};

// What CreateWindowExW hands to WM_NCCREATE.
struct SettingsWindowCreation {
    const SettingsWindowOwner* owner;
    long long show_ticks;
};

// The one settings window, null when none exists.
HWND settings_window = nullptr;

SettingsWindow* record_of(HWND window) {
    return reinterpret_cast<SettingsWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool read_palette(SettingsWindow& record) {
    return read_palette(record.palette, record.background);
}

HBRUSH background_of(const SettingsWindow& record) {
    return background_or_default(record.background);
}

long long performance_ticks() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

SIZE settings_outer_size(unsigned dpi) {
    return outer_size_for_dpi(SETTINGS_CLIENT_WIDTH, SETTINGS_CLIENT_HEIGHT, SETTINGS_WINDOW_STYLE,
                              dpi);
}

void create_controls(HWND window, HINSTANCE module, SettingsWindow& record) {
    const auto specs = settings_controls();
    for (std::size_t i = 0; i < specs.size(); ++i) {
        record.controls[i] =
            create_control(window, module, specs[i], specs[i].text, record.fonts, record.dpi);
    }
}

// WM_DPICHANGED: the suggested rectangle, then fonts and layout at the new DPI.
void change_dpi(HWND window, SettingsWindow& record, unsigned dpi, const RECT& suggested) {
    record.dpi = dpi == 0 ? 96 : dpi;
    move_to_suggested_rect(window, suggested, SETTINGS_CLIENT_WIDTH, SETTINGS_CLIENT_HEIGHT,
                           record.dpi);
    // The controls still hold the old fonts until the layout below.
    record.fonts = create_window_fonts(record.added_fonts, record.dpi);
    lay_out_controls(window, settings_controls(), record.controls, record.fonts, record.dpi);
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

bool window_alive() {
    return settings_window && IsWindow(settings_window);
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
    const ButtonColours& colours = button_colours(record.palette, static_cast<int>(item.CtlID));
    const ButtonShapes shapes = button_shapes(rect, record.dpi, pressed, colours.border);

    FillRect(item.hDC, &item.rcItem, background_of(record));
    if (record.palette.painted_faces) {
        paint_rounded_face(item, shapes, colours, focus);
    } else {
        paint_plain_face(item, shapes, colours, focus, record.dpi);
    }
    draw_label(item.hDC, item.hwndItem, font_for(record.fonts, FontRole::BodySemibold),
               colours.text,
               RECT{shapes.text.left, shapes.text.top, shapes.text.right, shapes.text.bottom},
               DT_CENTER | DT_VCENTER);
}

// A link: underlined text in the link colour, its focus ring close around it.
void draw_link(const SettingsWindow& record, const DRAWITEMSTRUCT& item) {
    FillRect(item.hDC, &item.rcItem, background_of(record));
    const int pad = scale_to_dpi(LINK_PADDING, record.dpi);
    RECT text_rect = item.rcItem;
    text_rect.left += pad;
    const HFONT font = font_for(record.fonts, FontRole::Link);
    draw_label(item.hDC, item.hwndItem, font, record.palette.link, text_rect, DT_LEFT | DT_VCENTER);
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
        frame(item.hDC, ring, record.palette.text, std::max(1, scale_to_dpi(1, record.dpi)));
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
    const int size = scale_to_dpi(SETTINGS_ICON_SIZE, record.dpi);
    const int at = scale_to_dpi(SETTINGS_ICON_POSITION, record.dpi);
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
        if (record.controls[i] && is_owner_drawn(specs[i].id)) {
            InvalidateRect(record.controls[i], nullptr, TRUE);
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

// WM_NCCREATE: the record is made and attached before anything else reaches
// the window; it goes in WM_NCDESTROY, after every child.
LRESULT attach_record(HWND window, const CREATESTRUCTW& create) {
    const auto* creation = static_cast<const SettingsWindowCreation*>(create.lpCreateParams);
    auto record = std::make_unique<SettingsWindow>();
    record->owner = *creation->owner;
    record->show_ticks = creation->show_ticks;
    record->added_fonts = add_embedded_fonts(create.hInstance);
    read_palette(*record);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record.release()));
    settings_window = window;
    return TRUE;
}

void detach_record(HWND window) {
    const std::unique_ptr<SettingsWindow> record(record_of(window));
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (settings_window == window) {
        settings_window = nullptr;
    }
}

// As a dialog does: the focused control is kept while another window is
// active and gets the focus back when this one is active again.
LRESULT on_activate(HWND window, SettingsWindow& record, WPARAM wparam, LPARAM lparam) {
    if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        record.last_focus = focus && GetParent(focus) == window ? focus : nullptr;
    } else if (record.last_focus && IsWindow(record.last_focus)) {
        SetFocus(record.last_focus);
        return 0;
    }
    return DefWindowProcW(window, WM_ACTIVATE, wparam, lparam);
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
    SetBkColor(dc, colorref(record.palette.background));
    SetTextColor(dc, colorref(static_text_colour(record.palette, GetDlgCtrlID(control))));
    return reinterpret_cast<LRESULT>(background_of(record));
}

LRESULT handle_message(HWND window, SettingsWindow& record, UINT message, WPARAM wparam,
                       LPARAM lparam) {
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
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wparam), &client, background_of(record));
        return 1;
    }
    case DM_GETDEFID:
        return default_id(window);
    case WM_ACTIVATE:
        return on_activate(window, record, wparam, lparam);
    case WM_UPDATEUISTATE:
        on_update_ui_state(record, wparam);
        return DefWindowProcW(window, message, wparam, lparam);
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE: // high contrast turned on or off comes as SPI_SETHIGHCONTRAST
        if (read_palette(record)) {
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        return DefWindowProcW(window, message, wparam, lparam);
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
    case WM_GETDPISCALEDSIZE: {
        // The frame around an exact client area, so the suggested rectangle of
        // the WM_DPICHANGED that follows already fits the layout.
        *reinterpret_cast<SIZE*>(lparam) = settings_outer_size(static_cast<unsigned>(wparam));
        return TRUE;
    }
    case WM_DPICHANGED:
        change_dpi(window, record, LOWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (settings_window == window) {
            settings_window = nullptr;
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

LRESULT CALLBACK settings_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        if (!DefWindowProcW(window, message, wparam, lparam)) {
            return FALSE;
        }
        return attach_record(window, *reinterpret_cast<const CREATESTRUCTW*>(lparam));
    }
    if (message == WM_NCDESTROY) {
        detach_record(window);
        return DefWindowProcW(window, message, wparam, lparam);
    }
    SettingsWindow* record = record_of(window);
    if (!record) { // the few messages before WM_NCCREATE
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return handle_message(window, *record, message, wparam, lparam);
}

void register_class(HINSTANCE module) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = 0;
    window_class.lpfnWndProc = settings_window_proc;
    window_class.hInstance = module;
    window_class.hIcon = LoadIconW(module, MAKEINTRESOURCEW(IDI_PELLIX_ICON));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = background_brush();
    window_class.lpszClassName = SETTINGS_CLASS;
    RegisterClassExW(&window_class); // already registered by an earlier creation: fine
}

void create_settings_window(const SettingsWindowOwner& owner) {
    const SettingsWindowCreation creation{&owner, performance_ticks()};
    HINSTANCE module = GetModuleHandleW(nullptr);

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    register_class(module);

    // WM_NCCREATE adds the embedded faces and records the handle.
    HWND window =
        CreateWindowExW(0, SETTINGS_CLASS, L"Pellix", SETTINGS_WINDOW_STYLE, 0, 0, 100, 100,
                        nullptr, nullptr, module, const_cast<SettingsWindowCreation*>(&creation));
    SettingsWindow* record = window ? record_of(window) : nullptr;
    if (!record) {
        return;
    }
    record->dpi = GetDpiForWindow(window);
    if (record->dpi == 0) {
        record->dpi = 96;
    }
    const SIZE outer = settings_outer_size(record->dpi);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + (work.right - work.left - outer.cx) / 2;
    const int y = work.top + (work.bottom - work.top - outer.cy) / 2;
    SetWindowPos(window, nullptr, x, y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);

    record->fonts = create_window_fonts(record->added_fonts, record->dpi);
    create_controls(window, module, *record);
    // As a dialog does: the focus cue starts hidden unless keyboard cues are
    // always on; the system then decides by the last input, the mouse's or the
    // keyboard's, and the keyboard shows it from then on.
    record->focus_hidden = !keyboard_cues_always_on();
    SendMessageW(window, WM_CHANGEUISTATE,
                 MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    refresh_settings_window();
    SetTimer(window, SETTINGS_TIMER_ID, SETTINGS_TIMER_PERIOD_MS, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(GetDlgItem(window, ID_CLOSE));
}

} // namespace

void show_settings_window(const SettingsWindowOwner& owner) {
    if (window_alive()) {
        refresh_settings_window();
        ShowWindow(settings_window, SW_SHOWNORMAL);
        SetForegroundWindow(settings_window);
        return;
    }
    settings_window = nullptr;
    create_settings_window(owner);
}

void refresh_settings_window() {
    if (!window_alive()) {
        return;
    }
    HWND window = settings_window;
    const SettingsWindow* record = record_of(window);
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
    if (window_alive()) {
        DestroyWindow(settings_window);
    }
}

HWND settings_window_handle() {
    return settings_window;
}

double settings_window_first_paint_ms() {
    const SettingsWindow* record = window_alive() ? record_of(settings_window) : nullptr;
    return record ? record->first_paint_ms : -1;
}

} // namespace pellix
