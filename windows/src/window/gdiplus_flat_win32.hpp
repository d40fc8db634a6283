// The few functions of the GDI+ flat interface (gdiplus.dll) the painted
// buttons use, declared here with opaque object types, and owners that delete
// each object once. Status results are 0 (Ok) on success.
#pragma once

#include "base/win32_resource.hpp"

#include <windows.h>

#include <cstdint>

extern "C" {

// These types stay incomplete, so callers can hold and pass pointers but cannot create or copy an
// object; GDI+ makes and frees them.
struct GpGraphics;
struct GpPath;
struct GpBrush;
struct GpPen;

// The library reads this through a pointer, so field order and sizes must match its own. BOOL is
// four bytes, unlike bool.
struct GdiplusStartupInput {
    std::uint32_t version;
    void* debug_event_callback;
    BOOL suppress_background_thread;
    BOOL suppress_external_codecs;
};

// Has to succeed before any other function here is called.
int WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
// The graphics object draws on `hdc`, so delete it before the device context is released.
int WINAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
int WINAPI GdipDeleteGraphics(GpGraphics* graphics);
int WINAPI GdipSetSmoothingMode(GpGraphics* graphics, int mode);
int WINAPI GdipSetPixelOffsetMode(GpGraphics* graphics, int mode);
int WINAPI GdipCreatePath(int fill_mode, GpPath** path);
int WINAPI GdipDeletePath(GpPath* path);
// Angles are in degrees, clockwise from the x axis: start 180 with sweep 90 is a top left corner.
// Successive arcs in a figure are joined by straight lines, so four corners and
// GdipClosePathFigure make a rounded rectangle.
int WINAPI GdipAddPathArc(GpPath* path, float x, float y, float width, float height,
                          float start_angle, float sweep_angle);
int WINAPI GdipClosePathFigure(GpPath* path);
// Alpha is the top byte and blue the lowest: 0xFFFF0000 is opaque red. A COLORREF has red lowest
// and no alpha, so it cannot be passed as it is.
int WINAPI GdipCreateSolidFill(std::uint32_t argb, GpBrush** brush);
int WINAPI GdipDeleteBrush(GpBrush* brush);
int WINAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
int WINAPI GdipCreatePen1(std::uint32_t argb, float width, int unit, GpPen** pen);
int WINAPI GdipDeletePen(GpPen* pen);
int WINAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);

} // extern "C"

namespace pellix {

inline constexpr int GDIP_OK = 0;
inline constexpr int GDIP_SMOOTHING_ANTI_ALIAS = 4;
inline constexpr int GDIP_PIXEL_OFFSET_HALF = 4;
inline constexpr int GDIP_FILL_MODE_ALTERNATE = 0;
inline constexpr int GDIP_UNIT_PIXEL = 2;

namespace detail {
// The deleters drop the status, as an owner letting go has no one to report it to.
inline void delete_gp_graphics(GpGraphics* g) noexcept {
    GdipDeleteGraphics(g);
}
inline void delete_gp_path(GpPath* p) noexcept {
    GdipDeletePath(p);
}
inline void delete_gp_brush(GpBrush* b) noexcept {
    GdipDeleteBrush(b);
}
inline void delete_gp_pen(GpPen* p) noexcept {
    GdipDeletePen(p);
}
} // namespace detail

using unique_gp_graphics = unique_resource<GpGraphics*, detail::delete_gp_graphics>;
using unique_gp_path = unique_resource<GpPath*, detail::delete_gp_path>;
using unique_gp_brush = unique_resource<GpBrush*, detail::delete_gp_brush>;
using unique_gp_pen = unique_resource<GpPen*, detail::delete_gp_pen>;

} // namespace pellix
