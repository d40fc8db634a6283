/*
 * Paints one owner-drawn control into the DC that WM_DRAWITEM hands over. draw_painted_control
 * sorts the item by its id into draw_link or draw_button. A button is built in layers: the
 * window's background, then the face, by GDI+ or by plain GDI as palette.painted_faces says, then
 * the label. Shapes and colours come from button_shapes and button_colours; the one thing kept
 * between calls is whether GDI+ started.
 */
#include "window/painted_controls_win32.hpp"

#include "base/win32_resource.hpp"
#include "window/gdiplus_flat_win32.hpp"

#include <algorithm>
#include <array>

namespace pellix {

namespace {

constexpr int BUTTON_TEXT_LIMIT = 64; // 63 characters and the NUL

// GDI+ is started once per run and never shut down.
bool gdiplus_ready() {
    // The lambda runs on the first call and its result is kept, so a failed start is not tried
    // again.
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
    // GDI+ joins each arc to the end of the one before with a straight line, so the arcs must come
    // in order round the shape. Closing the figure adds the left side.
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

// The pen is centred on the path, so a ring 2 pixels wide covers one pixel on either side of it.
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
bool focus_cue_shown(const WindowFrame& frame, const DRAWITEMSTRUCT& item) {
    return (item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0 &&
           !frame.focus_hidden;
}

// A rectangle's outline `width` pixels wide, inside it.
void outline(HDC dc, RECT rect, Rgb colour, int width) {
    const unique_hbrush brush(CreateSolidBrush(colorref(colour)));
    // Each pass draws a frame one pixel thick and steps inwards. A small rectangle ends the loop
    // early: 10 by 3 becomes 8 by 1 after one pass.
    for (int i = 0; i < width && rect.right - rect.left > 1 && rect.bottom - rect.top > 1; ++i) {
        FrameRect(dc, &rect, brush.get());
        InflateRect(&rect, -1, -1);
    }
}

void draw_label(HDC dc, HWND control, HFONT font, Rgb colour, RECT rect, UINT format) {
    // Captions longer than the buffer are cut to fit.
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
    // Without GDI+ the face is left out; draw_button still draws the label, straight on the
    // background.
    if (!gdiplus_ready() || GdipCreateFromHDC(item.hDC, &raw) != GDIP_OK) {
        return;
    }
    const unique_gp_graphics graphics(raw);
    GdipSetSmoothingMode(raw, GDIP_SMOOTHING_ANTI_ALIAS);
    // With the half-pixel offset whole coordinates lie on pixel boundaries, so a fill from x 0 to
    // 10 covers ten full pixels.
    GdipSetPixelOffsetMode(raw, GDIP_PIXEL_OFFSET_HALF);
    // The edge goes first: what the face leaves uncovered shows as the lower edge and, with a
    // border, as the ring.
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
    outline(item.hDC, item.rcItem, colours.edge, line);
    if (focus) {
        const int inset = scale_to_dpi(4, dpi);
        RECT ring = item.rcItem;
        InflateRect(&ring, -inset, -inset);
        // The difference is how far the button is pressed, 3 pixels at 96 DPI. The face stays put
        // here; the ring moves with the label.
        OffsetRect(&ring, 0, shapes.text.top - item.rcItem.top);
        outline(item.hDC, ring, colours.text, line);
    }
}

void draw_button(const WindowFrame& frame, const DRAWITEMSTRUCT& item, bool accented) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focus = focus_cue_shown(frame, item);
    const PixelRect rect{item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    const ButtonColours& colours = button_colours(frame.palette, accented);
    const ButtonShapes shapes = button_shapes(rect, frame.dpi, pressed, colours.border);

    // Rounded corners and the strip above a pressed face are not covered later, so the whole item
    // is cleared first.
    FillRect(item.hDC, &item.rcItem, background_or_default(frame.background));
    if (frame.palette.painted_faces) {
        paint_rounded_face(item, shapes, colours, focus);
    } else {
        paint_plain_face(item, shapes, colours, focus, frame.dpi);
    }
    draw_label(item.hDC, item.hwndItem, font_for(frame.fonts, FontRole::BodySemibold), colours.text,
               RECT{shapes.text.left, shapes.text.top, shapes.text.right, shapes.text.bottom},
               DT_CENTER | DT_VCENTER);
}

// A link: underlined text in the link colour, its focus ring close around it.
void draw_link(const WindowFrame& frame, const DRAWITEMSTRUCT& item) {
    FillRect(item.hDC, &item.rcItem, background_or_default(frame.background));
    const int pad = scale_to_dpi(LINK_PADDING, frame.dpi);
    RECT text_rect = item.rcItem;
    text_rect.left += pad;
    const HFONT font = font_for(frame.fonts, FontRole::Link);
    draw_label(item.hDC, item.hwndItem, font, frame.palette.link, text_rect, DT_LEFT | DT_VCENTER);
    if (focus_cue_shown(frame, item)) {
        std::array<wchar_t, BUTTON_TEXT_LIMIT> text{};
        GetWindowTextW(item.hwndItem, text.data(), static_cast<int>(text.size()));
        RECT measured = text_rect;
        {
            // DT_CALCRECT draws nothing: it fits measured to the text. The link's font must be
            // selected, as another would give another width.
            const selected_object selected(item.hDC, font);
            DrawTextW(item.hDC, text.data(), -1, &measured,
                      DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        }
        RECT ring = item.rcItem;
        // With pad 2 and text from x 2 to 62 the ring ends at 64; for a caption too wide it stops
        // at the item's own edge.
        ring.right = std::min(item.rcItem.right, measured.right + pad);
        outline(item.hDC, ring, frame.palette.text, std::max(1, scale_to_dpi(1, frame.dpi)));
    }
}

} // namespace

void draw_painted_control(const WindowFrame& frame, const DRAWITEMSTRUCT& item, bool accented) {
    if (is_link(static_cast<int>(item.CtlID))) {
        draw_link(frame, item);
    } else {
        draw_button(frame, item, accented);
    }
}

} // namespace pellix
