/*
 * Turns the shared look of Pellix's windows into Win32 objects: colours, brushes, fonts, and
 * windows and controls sized for a DPI. Order follows from the parameters: add_embedded_fonts
 * feeds create_window_fonts, whose fonts create_control and lay_out_controls hand to the controls.
 * Positions and sizes come in as layout units and go through scale_to_dpi before they reach the
 * system. Faces, fonts and palette brushes are returned to or kept by the caller in owning
 * handles, while controls hold bare font handles, so the fonts must outlive the controls that use
 * them. The fixed background brush is the one object held here.
 */
#include "window/window_look_win32.hpp"

#include "window/resource_ids.hpp"

#include <string>

namespace pellix {

namespace {

// Adds one embedded font to the process; null when the resource is missing,
// cannot be loaded or does not hold a font the system accepts.
unique_font_resource add_font_resource(HINSTANCE module, int id) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found) {
        return {};
    }
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    // LockResource gives a pointer into the loaded module, so there is nothing to unlock or free
    // afterwards.
    void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || size == 0) {
        return {};
    }
    DWORD fonts_added = 0;
    unique_font_resource added(AddFontMemResourceEx(data, size, nullptr, &fonts_added));
    // A count of zero is treated as a failure, whatever the handle says: the empty result then
    // makes add_embedded_fonts give up the other face too.
    if (fonts_added == 0) {
        added.reset();
    }
    return added;
}

} // namespace

HBRUSH background_brush() {
    // The static keeps ownership, so callers get a borrowed handle and must not delete it.
    static const unique_hbrush brush(
        CreateSolidBrush(RGB(COLOUR_BACKGROUND.r, COLOUR_BACKGROUND.g, COLOUR_BACKGROUND.b)));
    return brush.get();
}

// COLORREF holds red in the lowest byte, the reverse of the usual hex notation: #F0EFEC becomes
// 0x00ECEFF0.
COLORREF colorref(Rgb colour) {
    return RGB(colour.r, colour.g, colour.b);
}

bool high_contrast_on() {
    HIGHCONTRASTW contrast{};
    // The system checks cbSize, so it has to be set before the call. A failed call reads as high
    // contrast off.
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

SystemColours system_colours() {
    const auto colour = [](int index) {
        const COLORREF c = GetSysColor(index);
        return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
    };
    // The values are matched to the fields by position, so this order must follow the declaration
    // of SystemColours.
    return {colour(COLOR_WINDOW), colour(COLOR_WINDOWTEXT), colour(COLOR_HOTLIGHT),
            colour(COLOR_BTNFACE), colour(COLOR_BTNTEXT)};
}

bool read_palette(SettingsPalette& palette, unique_hbrush& background) {
    const SettingsPalette now = settings_palette(high_contrast_on(), system_colours());
    // An empty brush marks a window that has not read its colours yet, so the first call goes on
    // and returns true even if the palette happens to equal the default one.
    if (background && now == palette) {
        return false;
    }
    palette = now;
    // The old brush goes with this reset, so a handle taken earlier from background_or_default
    // must be fetched again. Should the creation fail, the brush stays empty:
    // background_or_default falls back to the fixed one and the next read_palette tries again.
    background.reset(CreateSolidBrush(colorref(now.background)));
    return true;
}

HBRUSH background_or_default(const unique_hbrush& background) {
    return background ? background.get() : background_brush();
}

EmbeddedFonts add_embedded_fonts(HINSTANCE module) {
    EmbeddedFonts added{add_font_resource(module, IDR_FONT_REGULAR),
                        add_font_resource(module, IDR_FONT_SEMIBOLD)};
    // Returning an empty pair lets go of whichever face was added, as `added` is destroyed here.
    if (!added[0] || !added[1]) {
        return {};
    }
    return added;
}

WindowFonts create_window_fonts(const EmbeddedFonts& added, unsigned dpi) {
    // The same both-or-neither test as in add_embedded_fonts picks the family names, so an empty
    // pair leads to the fallback faces.
    const FontFaces faces = font_faces(added[0] && added[1]);
    WindowFonts fonts;
    for (std::size_t role = 0; role < FONT_ROLE_COUNT; ++role) {
        const FontSpec spec = font_spec(static_cast<FontRole>(role));
        const std::wstring face(spec.semibold ? faces.semibold : faces.regular);
        // The weight is FW_NORMAL even for a semibold role, because the face name chosen above
        // carries the weight. The name is copied to a wstring since a string_view need not end in
        // a null, which CreateFontW requires.
        fonts[role].reset(CreateFontW(font_height_for_dpi(spec.points, dpi), 0, 0, 0, FW_NORMAL,
                                      FALSE, spec.underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                      DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
    }
    return fonts;
}

SIZE outer_size_for_dpi(int width, int height, DWORD style, unsigned dpi) {
    // Starts from the client area at 0,0 and lets the system push the edges outwards for the
    // frame, so left and top can turn negative. That is why the size is a difference: edges at -8
    // and 588 give a width of 596.
    RECT outer{0, 0, scale_to_dpi(width, dpi), scale_to_dpi(height, dpi)};
    AdjustWindowRectExForDpi(&outer, style, FALSE, 0, dpi);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

void register_window_class(HINSTANCE module, const wchar_t* class_name, WNDPROC procedure) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = module;
    window_class.hIcon = LoadIconW(module, MAKEINTRESOURCEW(IDI_PELLIX_ICON));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = background_brush();
    window_class.lpszClassName = class_name;
    RegisterClassExW(&window_class);
}

HWND create_control(HWND window, HINSTANCE module, const ControlSpec& spec, std::wstring_view text,
                    const WindowFonts& fonts, unsigned dpi) {
    const std::wstring class_name(spec.class_name);
    const std::wstring title(text);
    // For a child window the menu parameter carries the control id, which comes back in
    // WM_COMMAND.
    HWND control = CreateWindowExW(
        0, class_name.c_str(), title.c_str(), spec.style | WS_CHILD | WS_VISIBLE,
        scale_to_dpi(spec.rect.x, dpi), scale_to_dpi(spec.rect.y, dpi),
        scale_to_dpi(spec.rect.width, dpi), scale_to_dpi(spec.rect.height, dpi), window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), module, nullptr);
    if (control) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_for(fonts, spec.font)),
                     TRUE);
    }
    return control;
}

void lay_out_controls(HWND window, std::span<const ControlSpec> specs,
                      std::span<const HWND> controls, const WindowFonts& fonts, unsigned dpi) {
    // Controls and specs are paired by index, so `controls` must be in the order of the table,
    // with a null kept in place for one that could not be created. Dropping a null would shift
    // every later control to the wrong spec.
    for (std::size_t i = 0; i < specs.size() && i < controls.size(); ++i) {
        HWND control = controls[i];
        if (!control) {
            continue;
        }
        const ControlSpec& spec = specs[i];
        // Neither the move nor the font message (FALSE) redraws, which leaves the painting to the
        // single RedrawWindow at the end.
        SetWindowPos(control, nullptr, scale_to_dpi(spec.rect.x, dpi),
                     scale_to_dpi(spec.rect.y, dpi), scale_to_dpi(spec.rect.width, dpi),
                     scale_to_dpi(spec.rect.height, dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_for(fonts, spec.font)),
                     FALSE);
    }
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void move_to_suggested_rect(HWND window, const RECT& suggested, int width, int height,
                            unsigned dpi) {
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so right and bottom are its width and height. If 870
    // pixels are wanted and 866 came out, width_off is 4 and a suggested outer width of 890
    // becomes 894; a client area that is too large gives a negative correction.
    const int width_off = scale_to_dpi(width, dpi) - client.right;
    const int height_off = scale_to_dpi(height, dpi) - client.bottom;
    if (width_off != 0 || height_off != 0) {
        SetWindowPos(window, nullptr, 0, 0, suggested.right - suggested.left + width_off,
                     suggested.bottom - suggested.top + height_off,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
}

} // namespace pellix
