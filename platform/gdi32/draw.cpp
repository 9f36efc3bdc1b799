// Filling, lines and rectangles, and the 3D edges of the controls.
#include <algorithm>
#include <cstdlib>

#include "gdi.h"
#include "rop.h"

namespace winlayer::gdi {

// The area must already be in surface coordinates and clipped, since rows are indexed without
// bounds checks. The pattern is the brush colour and the source is always 0, so only the pattern
// and the destination take part.
void fillArea(DeviceContext &dc, const RECT &area, DWORD rop) {
  Surface &surface = *dc.surface;
  uint8_t code = ropCode(rop);
  Brush *brush = dc.state.brush;
  uint32_t pattern = brush->hollow ? 0 : resolveColor(dc, brush->color);
  // A hollow brush has no pattern, so an operation that reads one draws nothing; operations that
  // ignore the pattern still run, with pattern 0.
  if (ropUsesPattern(code) && brush->hollow) return;
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t *row = surface.pixels.data() + static_cast<size_t>(y) * surface.width;
    // 0xF0 copies the pattern, so the row is filled directly instead of calling applyRop for each
    // pixel.
    if (code == 0xF0) {
      std::fill(row + area.left, row + area.right, pattern);
      continue;
    }
    for (int x = area.left; x < area.right; ++x) row[x] = applyRop(code, pattern, 0, row[x]);
  }
  // reduceToDepth runs once, on just the changed rectangle, after all rows are written.
  reduceToDepth(surface, area);
}

}  // namespace winlayer::gdi

using namespace winlayer::gdi;

namespace {

// A logical rectangle in surface coordinates, clipped; false when nothing is left.
bool clippedArea(const DeviceContext &dc, int left, int top, int right, int bottom, RECT &area) {
  // Corners may arrive in either order; after sorting, right and bottom stay exclusive. The result
  // is the overlap with clipRect, and an empty overlap returns false so that callers skip drawing.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  POINT a = toSurface(dc, left, top), b = toSurface(dc, right, bottom);
  return intersect(area, RECT{a.x, a.y, b.x, b.y}, clipRect(dc));
}

// Writes a solid colour with no raster operation; FillRect, FrameRect, Rectangle and DrawEdge all
// draw through it.
void fillWithColor(DeviceContext &dc, int left, int top, int right, int bottom, uint32_t color) {
  RECT area;
  if (!clippedArea(dc, left, top, right, bottom, area)) return;
  Surface &surface = *dc.surface;
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t *row = surface.pixels.data() + static_cast<size_t>(y) * surface.width;
    std::fill(row + area.left, row + area.right, color);
  }
  reduceToDepth(surface, area);
}

// R2_COPYPEN and any mode not listed store the colour as it is. Points outside clip are dropped
// one by one, so a wide pen can run off the edge.
void plot(DeviceContext &dc, int x, int y, uint32_t color, const RECT &clip) {
  POINT p = toSurface(dc, x, y);
  if (p.x < clip.left || p.x >= clip.right || p.y < clip.top || p.y >= clip.bottom) return;
  uint32_t &pixel = dc.surface->pixels[static_cast<size_t>(p.y) * dc.surface->width + p.x];
  switch (dc.state.rop2) {
    case R2_NOT: pixel = ~pixel & 0xFFFFFF; break;
    case R2_XORPEN: pixel ^= color; break;
    case R2_BLACK: pixel = 0; break;
    case R2_WHITE: pixel = 0xFFFFFF; break;
    default: pixel = color; break;
  }
  RECT one{p.x, p.y, p.x + 1, p.y + 1};
  reduceToDepth(*dc.surface, one);
}

// Bresenham from (x0, y0) up to but not including (x1, y1).
void drawLine(DeviceContext &dc, int x0, int y0, int x1, int y1) {
  Pen *pen = dc.state.pen;
  if (pen->style == PS_NULL) return;
  uint32_t color = resolveColor(dc, pen->color);
  RECT clip = clipRect(dc);
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // error tracks dx + dy with dy negative; a step moves in x when 2*error >= dy and in y when
  // 2*error <= dx. For (0,0) to (3,1): dx is 3, dy is -1 and error is 2, so the plotted points are
  // (0,0), (1,0) and (2,1), and the loop stops on reaching (3,1) without plotting it.
  int error = dx + dy;
  // A wide pen stamps a square around each point: width 3 covers offsets -1 to 1, and width 2
  // covers 0 and 1.
  int half = (pen->width - 1) / 2;
  while (x0 != x1 || y0 != y1) {
    for (int oy = -half; oy < pen->width - half; ++oy)
      for (int ox = -half; ox < pen->width - half; ++ox) plot(dc, x0 + ox, y0 + oy, color, clip);
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

}  // namespace

BOOL WINAPI PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // PatBlt has no source bitmap, so any code that reads the source is refused.
  if (ropUsesSource(ropCode(rop))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT area;
  // A negative width or height turns the rectangle over through clippedArea's sorting; a fully
  // clipped area still returns TRUE.
  if (clippedArea(*dc, x, y, x + width, y + height, area)) fillArea(*dc, area, rop);
  return TRUE;
}

namespace {

// FillRect and FrameRect also take a system colour index plus one for a brush.
HBRUSH realBrush(HBRUSH brush) {
  // Values 1 to 31 are a system colour index plus one: (HBRUSH)(COLOR_WINDOW + 1), which is 6,
  // selects GetSysColorBrush(5). Larger values are looked up as real handles.
  auto value = reinterpret_cast<uintptr_t>(brush);
  return value >= 1 && value <= 31 ? GetSysColorBrush(static_cast<int>(value) - 1) : brush;
}

}  // namespace

int WINAPI FillRect(HDC handle, const RECT *rect, HBRUSH brushHandle) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  // Any kind of object is looked up and then checked, so a non-brush handle fails the same way as
  // an unknown one.
  Object *object = lookupAny(realBrush(brushHandle));
  if (!dc || !rect || !object || object->kind != Kind::Brush) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  auto *brush = static_cast<Brush *>(object);
  // Fills with the brush colour directly, outside the DC's raster operation; an empty or inverted
  // rectangle, or a hollow brush, draws nothing but still returns 1.
  if (!brush->hollow && rect->left < rect->right && rect->top < rect->bottom)
    fillWithColor(*dc, rect->left, rect->top, rect->right, rect->bottom, resolveColor(*dc, brush->color));
  return 1;
}

int WINAPI FrameRect(HDC handle, const RECT *rect, HBRUSH brushHandle) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  auto *brush = static_cast<Brush *>(lookup(realBrush(brushHandle), Kind::Brush));
  if (!dc || !rect || !brush) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const RECT &r = *rect;
  if (brush->hollow || r.left >= r.right || r.top >= r.bottom) return 1;
  uint32_t color = resolveColor(*dc, brush->color);
  // Four one-pixel strips along the inside edges; each corner is written twice with the same
  // colour.
  fillWithColor(*dc, r.left, r.top, r.right, r.top + 1, color);
  fillWithColor(*dc, r.left, r.bottom - 1, r.right, r.bottom, color);
  fillWithColor(*dc, r.left, r.top, r.left + 1, r.bottom, color);
  fillWithColor(*dc, r.right - 1, r.top, r.right, r.bottom, color);
  return 1;
}

BOOL WINAPI Rectangle(HDC handle, int left, int top, int right, int bottom) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  Brush *brush = dc->state.brush;
  Pen *pen = dc->state.pen;
  // The interior is inset by the pen width so that fill and border do not overlap: (0,0,10,10)
  // with a 1-pixel pen fills (1,1,9,9), and the four strips cover the rest.
  int inset = pen->style == PS_NULL ? 0 : pen->width;
  if (!brush->hollow)
    fillWithColor(*dc, left + inset, top + inset, right - inset, bottom - inset, resolveColor(*dc, brush->color));
  if (pen->style != PS_NULL) {
    uint32_t color = resolveColor(*dc, pen->color);
    int w = pen->width;
    fillWithColor(*dc, left, top, right, top + w, color);
    fillWithColor(*dc, left, bottom - w, right, bottom, color);
    fillWithColor(*dc, left, top, left + w, bottom, color);
    fillWithColor(*dc, right - w, top, right, bottom, color);
  }
  return TRUE;
}

BOOL WINAPI MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) return FALSE;
  // Positions are kept in logical coordinates; toSurface maps them only when drawing.
  if (previous) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL WINAPI LineTo(HDC handle, int x, int y) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) return FALSE;
  // The end point is left out of the line and becomes the new position, so a chain of LineTo calls
  // plots each joint once, which matters under R2_XORPEN and R2_NOT.
  drawLine(*dc, dc->state.position.x, dc->state.position.y, x, y);
  dc->state.position = POINT{x, y};
  return TRUE;
}

COLORREF WINAPI GetPixel(HDC handle, int x, int y) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) return CLR_INVALID;
  POINT p = toSurface(*dc, x, y);
  RECT clip = clipRect(*dc);
  // Points outside the clip area, not only those outside the surface, read as CLR_INVALID.
  if (p.x < clip.left || p.x >= clip.right || p.y < clip.top || p.y >= clip.bottom) return CLR_INVALID;
  return colorrefFromPixel(dc->surface->pixels[static_cast<size_t>(p.y) * dc->surface->width + p.x]);
}

COLORREF WINAPI SetPixel(HDC handle, int x, int y, COLORREF color) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) return CLR_INVALID;
  POINT p = toSurface(*dc, x, y);
  RECT clip = clipRect(*dc);
  if (p.x < clip.left || p.x >= clip.right || p.y < clip.top || p.y >= clip.bottom) return CLR_INVALID;
  uint32_t &pixel = dc->surface->pixels[static_cast<size_t>(p.y) * dc->surface->width + p.x];
  // The colour is reduced to the surface depth before it is stored, and the stored value is
  // returned, so it may differ from the colour asked for.
  pixel = reduceColor(effectiveDepth(*dc->surface), resolveColor(*dc, color));
  return colorrefFromPixel(pixel);
}

namespace {

// The plain Windows 95 scheme of 3D elements.
constexpr uint32_t kHighlight = 0xFFFFFF, kLight = 0xC0C0C0, kShadow = 0x808080, kDarkShadow = 0x000000,
                   kFace = 0xC0C0C0;

// One ring of an edge: top-left colour, bottom-right colour.
void edgeRing(DeviceContext &dc, RECT &r, UINT flags, uint32_t topLeft, uint32_t bottomRight) {
  // Top and left take topLeft and are drawn first; bottom and right follow and overwrite the
  // shared corners, so the bottom-left and top-right corners get bottomRight.
  if (flags & BF_TOP) fillWithColor(dc, r.left, r.top, r.right, r.top + 1, topLeft);
  if (flags & BF_LEFT) fillWithColor(dc, r.left, r.top, r.left + 1, r.bottom, topLeft);
  if (flags & BF_BOTTOM) fillWithColor(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
  if (flags & BF_RIGHT) fillWithColor(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
  // Each flagged side then moves in by one pixel, so the next ring or the middle fill lies inside
  // this one.
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

}  // namespace

BOOL WINAPI DrawEdge(HDC handle, LPRECT rect, UINT edge, UINT flags) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc || !rect) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  RECT r = *rect;
  // A flat outer ring is shadow grey, or black with BF_MONO; a flat inner ring uses the face
  // colour and so merges with the middle.
  bool flat = flags & (BF_FLAT | BF_MONO);
  UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  // The outer ring is drawn first and the inner ring inside it, each one pixel wide on the sides
  // named in flags.
  if (outer) {
    if (flat)
      edgeRing(*dc, r, flags, (flags & BF_MONO) ? kDarkShadow : kShadow, (flags & BF_MONO) ? kDarkShadow : kShadow);
    else if (outer & BDR_RAISEDOUTER)
      edgeRing(*dc, r, flags, kLight, kDarkShadow);
    else
      edgeRing(*dc, r, flags, kShadow, kHighlight);
  }
  if (inner) {
    if (flat)
      edgeRing(*dc, r, flags, kFace, kFace);
    else if (inner & BDR_RAISEDINNER)
      edgeRing(*dc, r, flags, kHighlight, kShadow);
    else
      edgeRing(*dc, r, flags, kDarkShadow, kLight);
  }
  if (flags & BF_MIDDLE) fillWithColor(*dc, r.left, r.top, r.right, r.bottom, kFace);
  // With BF_ADJUST, the caller's rectangle shrinks to the area inside the drawn rings.
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}
