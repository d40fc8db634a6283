// File: window/settings_window_win32.cpp
// The settings window on the UI thread: creation from the layout table, the
// painted icon and buttons, refresh, and the command table carried out.
#include "window/settings_window_win32.hpp"

#include "main/fix_count.hpp"
#include "main/run_value_win32.hpp"
#include "main/tray_state.hpp"
#include "main/tray_win32.hpp"
#include "main/win32_resource.hpp"
#include "pellix/unicode.hpp"
#include "window/gdiplus_flat_win32.hpp"
#include "window/resource_ids.hpp"
#include "window/settings_layout.hpp"

#include <commctrl.h>
#include <shellapi.h>

#include <array>
#include <cwchar>
#include <string>

namespace pellix {
namespace {

constexpr wchar_t SETTINGS_CLASS[] = L"PellixSettings";
constexpr std::size_t LINK_URL_LIMIT = 2084; // L_MAX_URL_LENGTH
constexpr int BUTTON_TEXT_LIMIT = 64;        // 63 characters and the NUL

// Everything here belongs to the UI thread.
struct SettingsWindow {
    HWND window = nullptr;
    unsigned dpi = 96; // at creation; the metrics are not recomputed later
    std::array<unique_hfont, FONT_ROLE_COUNT> fonts;
    std::array<unique_font_resource, 2> added_fonts;
    bool gdiplus_started = false;
    long long show_ticks = 0;   // when show_settings_window began creating it
    double first_paint_ms = -1; // -1 until the first WM_PAINT after creation
};

SettingsWindow settings;

HBRUSH background_brush() {
    // Created on first use and kept for the whole run.
    static const unique_hbrush brush(
        CreateSolidBrush(RGB(COLOUR_BACKGROUND.r, COLOUR_BACKGROUND.g, COLOUR_BACKGROUND.b)));
    return brush.get();
}

COLORREF colorref(Rgb colour) {
    return RGB(colour.r, colour.g, colour.b);
}

std::wstring to_wide(std::string_view utf8) {
    const std::u16string units = unicode::utf8_to_utf16(utf8);
    return std::wstring(units.begin(), units.end());
}

long long performance_ticks() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Adds one embedded font to the process; null when the resource is missing,
// cannot be loaded or does not hold a font the system accepts.
unique_font_resource add_font_resource(HINSTANCE module, int id) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found) {
        return {};
    }
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || size == 0) {
        return {};
    }
    DWORD fonts_added = 0;
    unique_font_resource added(AddFontMemResourceEx(data, size, nullptr, &fonts_added));
    if (fonts_added == 0) {
        added.reset();
    }
    return added;
}

// Adds both embedded faces again on every creation.
void add_fonts(HINSTANCE module) {
    settings.added_fonts = {};
    settings.added_fonts[0] = add_font_resource(module, IDR_FONT_REGULAR);
    settings.added_fonts[1] = add_font_resource(module, IDR_FONT_SEMIBOLD);
    if (!settings.added_fonts[0] || !settings.added_fonts[1]) {
        // One face alone would mix families; both go back to the system faces.
        settings.added_fonts = {};
    }
}

// The four fonts at the window's DPI, in the faces add_fonts made available.
void create_fonts() {
    const FontFaces faces = font_faces(settings.added_fonts[0] && settings.added_fonts[1]);
    for (std::size_t role = 0; role < FONT_ROLE_COUNT; ++role) {
        const FontSpec spec = font_spec(static_cast<FontRole>(role));
        const std::wstring face(spec.semibold ? faces.semibold : faces.regular);
        settings.fonts[role].reset(
            CreateFontW(font_height_for_dpi(spec.points, settings.dpi), 0, 0, 0, FW_NORMAL, FALSE,
                        FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
    }
}

HFONT font_for(FontRole role) {
    return settings.fonts[static_cast<std::size_t>(role)].get();
}

void create_controls(HWND window, HINSTANCE module) {
    for (const ControlSpec& spec : settings_controls()) {
        const std::wstring class_name(spec.class_name);
        const std::wstring text(spec.id == ID_LINKS ? std::wstring_view(settings_link_markup())
                                                    : spec.text);
        HWND child = CreateWindowExW(
            0, class_name.c_str(), text.c_str(), spec.style | WS_CHILD | WS_VISIBLE,
            scale_to_dpi(spec.rect.x, settings.dpi), scale_to_dpi(spec.rect.y, settings.dpi),
            scale_to_dpi(spec.rect.width, settings.dpi),
            scale_to_dpi(spec.rect.height, settings.dpi), window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), module, nullptr);
        // A control that cannot be created is left out; the others still work.
        if (child) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_for(spec.font)), TRUE);
        }
    }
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
    set_control_text(window, ID_COUNT_NUMBER, to_wide(text.count));
    set_control_text(window, ID_COUNT_LABEL, to_wide(text.phrase));
}

bool window_alive() {
    return settings.window && IsWindow(settings.window);
}

void ensure_gdiplus() {
    if (settings.gdiplus_started) {
        return;
    }
    // Started once per run and never shut down.
    const GdiplusStartupInput input{1, nullptr, FALSE, FALSE};
    ULONG_PTR token = 0;
    settings.gdiplus_started = GdiplusStartup(&token, &input, nullptr) == GDIP_OK;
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

void draw_button(const DRAWITEMSTRUCT& item) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const PixelRect rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    const ButtonShapes shapes = button_shapes(rect, settings.dpi, pressed);
    const ButtonColours colours = button_colours(static_cast<int>(item.CtlID));

    FillRect(item.hDC, &item.rcItem, background_brush());
    ensure_gdiplus();
    {
        GpGraphics* raw = nullptr;
        if (settings.gdiplus_started && GdipCreateFromHDC(item.hDC, &raw) == GDIP_OK) {
            const unique_gp_graphics graphics(raw);
            GdipSetSmoothingMode(raw, GDIP_SMOOTHING_ANTI_ALIAS);
            GdipSetPixelOffsetMode(raw, GDIP_PIXEL_OFFSET_HALF);
            fill_rounded(raw, shapes.edge, colours.edge);
            fill_rounded(raw, shapes.face, colours.face);
            if (focused) {
                outline_rounded(raw, shapes.focus_ring, colours.text, shapes.focus_pen_width);
            }
        } // the drawing surface is released before GDI draws on the same DC
    }

    std::array<wchar_t, BUTTON_TEXT_LIMIT> text{};
    GetWindowTextW(item.hwndItem, text.data(), static_cast<int>(text.size()));
    RECT text_rect{shapes.text.left, shapes.text.top, shapes.text.right, shapes.text.bottom};
    const int old_mode = SetBkMode(item.hDC, TRANSPARENT);
    const COLORREF old_colour = SetTextColor(item.hDC, colorref(colours.text));
    HGDIOBJ old_font = SelectObject(item.hDC, font_for(FontRole::BodySemibold));
    DrawTextW(item.hDC, text.data(), -1, &text_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(item.hDC, old_font);
    SetTextColor(item.hDC, old_colour);
    SetBkMode(item.hDC, old_mode);
}

void paint(HWND window) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    if (settings.first_paint_ms < 0 && settings.show_ticks != 0) {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        settings.first_paint_ms = static_cast<double>(performance_ticks() - settings.show_ticks) *
                                  1000.0 / static_cast<double>(frequency.QuadPart);
    }
    const unsigned dpi = GetDpiForWindow(window);
    const int size = scale_to_dpi(SETTINGS_ICON_SIZE, dpi);
    const int at = scale_to_dpi(SETTINGS_ICON_POSITION, dpi);
    // A shared icon belongs to the system: it is never destroyed here.
    auto icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PELLIX_ICON),
                                      IMAGE_ICON, size, size, LR_SHARED));
    if (icon) {
        DrawIconEx(dc, at, at, icon, size, size, 0, nullptr, DI_NORMAL);
    }
    EndPaint(window, &ps);
}

void open_link(const NMLINK& link) {
    const std::wstring url(link.item.szUrl, wcsnlen(link.item.szUrl, LINK_URL_LIMIT));
    ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void carry_out(HWND window, int control_id) {
    const SettingsCommand command = settings_command(control_id);
    switch (command.action) {
    case SettingsAction::None:
        return;
    case SettingsAction::ChooseKeyboard:
        apply_settings_change(tray_state.paused, command.choice);
        break;
    case SettingsAction::TogglePause:
        apply_settings_change(!tray_state.paused, tray_state.keyboard_choice);
        break;
    case SettingsAction::ToggleStartWithWindows:
        set_start_with_windows(!start_with_windows_enabled());
        break;
    case SettingsAction::QuitProgram:
        quit_program();
        return;
    case SettingsAction::CloseWindow:
        DestroyWindow(window);
        return;
    }
    // An auto button flips its own mark when clicked; show the stored state.
    refresh_settings_window();
}

LRESULT CALLBACK settings_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_DRAWITEM:
        draw_button(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return TRUE;
    case WM_COMMAND:
        carry_out(window, LOWORD(wparam));
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        if (header->idFrom == ID_LINKS && (header->code == NM_CLICK || header->code == NM_RETURN)) {
            open_link(*reinterpret_cast<const NMLINK*>(lparam));
        }
        return 0;
    }
    case WM_TIMER:
        refresh_fix_count(window);
        return 0;
    case WM_CTLCOLORSTATIC: {
        auto dc = reinterpret_cast<HDC>(wparam);
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colorref(static_text_colour(id)));
        if (id == ID_LINKS) {
            // Some link controls delete the brush they are given after painting;
            // the stock DC brush survives that and paints the same colour.
            SetDCBrushColor(dc, colorref(COLOUR_BACKGROUND));
            return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
        }
        return reinterpret_cast<LRESULT>(background_brush());
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (settings.window == window) {
            settings.window = nullptr;
        }
        return 0;
    case WM_NCDESTROY:
        // The children are gone by now, so their fonts and the faces behind them can go.
        settings.fonts = {};
        settings.added_fonts = {};
        return DefWindowProcW(window, message, wparam, lparam);
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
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

void create_settings_window() {
    settings.show_ticks = performance_ticks();
    settings.first_paint_ms = -1;
    HINSTANCE module = GetModuleHandleW(nullptr);

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LINK_CLASS};
    InitCommonControlsEx(&controls);
    add_fonts(module);
    register_class(module);

    HWND window = CreateWindowExW(0, SETTINGS_CLASS, L"Pellix", SETTINGS_WINDOW_STYLE, 0, 0, 100,
                                  100, nullptr, nullptr, module, nullptr);
    if (!window) {
        settings.fonts = {};
        settings.added_fonts = {};
        return;
    }
    settings.window = window;
    settings.dpi = GetDpiForWindow(window);
    if (settings.dpi == 0) {
        settings.dpi = 96;
    }
    RECT outer{0, 0, scale_to_dpi(SETTINGS_CLIENT_WIDTH, settings.dpi),
               scale_to_dpi(SETTINGS_CLIENT_HEIGHT, settings.dpi)};
    AdjustWindowRectExForDpi(&outer, SETTINGS_WINDOW_STYLE, FALSE, 0, settings.dpi);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.top + (work.bottom - work.top - height) / 2;
    SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    create_fonts();
    create_controls(window, module);
    refresh_settings_window();
    SetTimer(window, SETTINGS_TIMER_ID, SETTINGS_TIMER_PERIOD_MS, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(GetDlgItem(window, ID_CLOSE));
}

} // namespace

void show_settings_window() {
    if (window_alive()) {
        refresh_settings_window();
        ShowWindow(settings.window, SW_SHOWNORMAL);
        SetForegroundWindow(settings.window);
        return;
    }
    settings.window = nullptr;
    create_settings_window();
}

void refresh_settings_window() {
    if (!window_alive()) {
        return;
    }
    HWND window = settings.window;
    set_control_text(window, ID_STATUS,
                     to_wide(settings_status_text(tray_state.paused, tray_state.current_layout)));
    refresh_fix_count(window);
    const CheckMarks marks = settings_check_marks(tray_state.keyboard_choice, tray_state.paused,
                                                  start_with_windows_enabled());
    const auto mark = [window](int id, bool checked) {
        SendDlgItemMessageW(window, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    };
    mark(ID_KEYBOARD_AUTO, marks.keyboard_auto);
    mark(ID_KEYBOARD_QWERTY, marks.keyboard_qwerty);
    mark(ID_KEYBOARD_ZURO, marks.keyboard_zuro);
    mark(ID_PAUSE, marks.paused);
    mark(ID_START_WITH_WINDOWS, marks.start_with_windows);
}

HWND settings_window_handle() {
    return settings.window;
}

double settings_window_first_paint_ms() {
    return settings.first_paint_ms;
}

} // namespace pellix
