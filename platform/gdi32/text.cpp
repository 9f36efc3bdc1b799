// Text output: glyphs blended in the text colour over an optional
// background box, and the measuring calls built on the same advances.
#include <algorithm>
#include <cstring>
#include <string>

#include "fonts.h"

namespace winlayer::gdi {

// Looks up the face for the selected font's logfont. The result may be null, so every caller
// checks it.
SizedFace *currentFace(const DeviceContext &dc) { return faceFor(dc.state.font->logfont); }

// The width is the plain sum of glyph advances, with no kerning. Bytes are read as unsigned so
// that characters 128 to 255 index correctly.
int textWidth(SizedFace &face, const char *text, int length) {
  int width = 0;
  for (int i = 0; i < length; ++i) width += glyphOf(face, static_cast<unsigned char>(text[i])).advance;
  return width;
}

namespace {

// Blends the three low bytes (blue, green, red) and leaves the top byte zero. Each channel is
// rounded: for under 0, over 255 and alpha 128, (0 + 32640 + 127) / 255 = 128.
inline uint32_t blend(uint32_t under, uint32_t over, unsigned alpha) {
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    unsigned a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
    result |= ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
  }
  return result;
}

// The area must lie inside the surface. Callers pass areas already intersected with the clip.
void fillSurfaceRect(DeviceContext &dc, const RECT &area, uint32_t color) {
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t *row = dc.surface->pixels.data() + static_cast<size_t>(y) * dc.surface->width;
    std::fill(row + area.left, row + area.right, color);
  }
}

// glyph.top is the glyph's height above the baseline, and coverage holds width bytes per row. A
// coverage of 0 is skipped and 255 writes the colour directly without blending.
void drawGlyph(DeviceContext &dc, const Glyph &glyph, int penX, int baseline, uint32_t color, const RECT &clip) {
  Surface &surface = *dc.surface;
  for (int gy = 0; gy < glyph.height; ++gy) {
    int y = baseline - glyph.top + gy;
    if (y < clip.top || y >= clip.bottom) continue;
    uint32_t *row = surface.pixels.data() + static_cast<size_t>(y) * surface.width;
    const uint8_t *coverage = glyph.coverage.data() + static_cast<size_t>(gy) * glyph.width;
    for (int gx = 0; gx < glyph.width; ++gx) {
      int x = penX + glyph.left + gx;
      if (x < clip.left || x >= clip.right || coverage[gx] == 0) continue;
      row[x] = coverage[gx] == 255 ? color : blend(row[x], color, coverage[gx]);
    }
  }
}

}  // namespace

int drawTextRun(DeviceContext &dc, int x, int y, UINT options, const RECT *rect, const char *text, int length,
                const INT *dx) {
  SizedFace *face = currentFace(dc);
  RECT clip = clipRect(dc);
  uint32_t background = resolveColor(dc, dc.state.bkColor);
  RECT touched{0, 0, 0, 0};
  // rect matters only with ETO_OPAQUE or ETO_CLIPPED, and the opaque fill happens even when there
  // is no text.
  if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
    POINT a = toSurface(dc, rect->left, rect->top), b = toSurface(dc, rect->right, rect->bottom);
    RECT box{a.x, a.y, b.x, b.y}, visible;
    if ((options & ETO_OPAQUE) && intersect(visible, box, clip)) {
      fillSurfaceRect(dc, visible, background);
      touched = visible;
    }
    // ETO_CLIPPED narrows the clip used for the glyphs to the given rectangle.
    if (options & ETO_CLIPPED) intersect(clip, clip, box);
  }
  // With no face or no text, only the opaque rectangle is drawn and the run advances 0.
  if (!face || length <= 0) {
    if (touched.right > touched.left) reduceToDepth(*dc.surface, touched);
    return 0;
  }
  const FaceMetrics &metrics = metricsOf(*face);
  int width = 0;
  // dx, when given, replaces each advance, both here and when placing the pen.
  for (int i = 0; i < length; ++i) width += dx ? dx[i] : glyphOf(*face, static_cast<unsigned char>(text[i])).advance;
  UINT align = dc.state.textAlign;
  // TA_CENTER shares its bit with TA_RIGHT, so it is tested as a whole first. For example, width
  // 40 moves x left by 20.
  if ((align & TA_CENTER) == TA_CENTER)
    x -= width / 2;
  else if (align & TA_RIGHT)
    x -= width;
  int top = y;
  // TA_BASELINE likewise includes the TA_BOTTOM bit, so it is tested first.
  if ((align & TA_BASELINE) == TA_BASELINE)
    top = y - metrics.ascent;
  else if (align & TA_BOTTOM)
    top = y - metrics.ascent - metrics.descent;
  POINT origin = toSurface(dc, x, top);
  int baseline = origin.y + metrics.ascent;
  // saturate keeps the 64-bit sums within the range of int coordinates.
  RECT box{origin.x, origin.y, saturate(int64_t{origin.x} + width),
           saturate(int64_t{origin.y} + metrics.ascent + metrics.descent)};
  RECT visible;
  // The background box spans the advance width and ascent plus descent, not the glyphs' ink.
  if (dc.state.bkMode == OPAQUE && intersect(visible, box, clip)) fillSurfaceRect(dc, visible, background);
  uint32_t color = resolveColor(dc, dc.state.textColor);
  int pen = origin.x;
  for (int i = 0; i < length; ++i) {
    const Glyph &glyph = glyphOf(*face, static_cast<unsigned char>(text[i]));
    drawGlyph(dc, glyph, pen, baseline, color, clip);
    pen += dx ? dx[i] : glyph.advance;
  }
  const LOGFONTA &font = dc.state.font->logfont;
  auto line = [&](int lineTop) {
    RECT bar{box.left, lineTop, box.right, lineTop + metrics.lineThickness}, part;
    if (intersect(part, bar, clip)) fillSurfaceRect(dc, part, color);
  };
  if (font.lfUnderline) line(baseline + metrics.underlinePosition);
  // The strikeout sits a third of the ascent above the baseline, and the underline sits at
  // underlinePosition from the baseline.
  if (font.lfStrikeOut) line(baseline - metrics.ascent / 3);
  // Glyph ink may reach past the advance box (italics, overhangs).
  RECT inked{box.left - metrics.emPixels, box.top, saturate(int64_t{box.right} + metrics.emPixels),
             saturate(int64_t{box.bottom} + metrics.lineThickness)};
  // reduceToDepth runs once, after all glyphs and lines are drawn, over the ink area widened by
  // one em on each side and clipped.
  if (intersect(inked, inked, clip)) reduceToDepth(*dc.surface, inked);
  if (touched.right > touched.left) reduceToDepth(*dc.surface, touched);
  // The advance width is measured before alignment, and TA_UPDATECP uses it to move the current
  // position.
  return width;
}

}  // namespace winlayer::gdi

using namespace winlayer::gdi;

BOOL WINAPI ExtTextOutA(HDC handle, int x, int y, UINT options, const RECT *rect, LPCSTR text, UINT length,
                        const INT *dx) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc || (length > 0 && !text)) {
    SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Caps the count at 1 << 20 characters, so converting it to int cannot overflow.
  int count = static_cast<int>(std::min<UINT>(length, 1u << 20));
  // In TA_UPDATECP mode the x and y arguments are ignored. The run starts at the current position,
  // and the position moves right by the run's width.
  if (dc->state.textAlign & TA_UPDATECP) {
    int advance = drawTextRun(*dc, dc->state.position.x, dc->state.position.y, options, rect, text, count, dx);
    dc->state.position.x += advance;
    return TRUE;
  }
  drawTextRun(*dc, x, y, options, rect, text, count, dx);
  return TRUE;
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  // A negative length is rejected before it could turn into a huge UINT.
  if (length < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL WINAPI GetTextExtentPoint32A(HDC handle, LPCSTR text, int length, LPSIZE size) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc || !size || length < 0 || (length > 0 && !text)) {
    SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  SizedFace *face = currentFace(*dc);
  // When no face is found, this returns FALSE without setting an error code.
  if (!face) return FALSE;
  size->cx = textWidth(*face, text, length);
  // This matches the height of the background box that drawTextRun fills.
  size->cy = metricsOf(*face).ascent + metricsOf(*face).descent;
  return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC handle, LPTEXTMETRICA metrics) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc || !metrics) {
    SetLastError(dc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  SizedFace *face = currentFace(*dc);
  if (!face) return FALSE;
  fillTextMetrics(*face, dc->state.font->logfont, *metrics);
  return TRUE;
}

// With a null buffer, returns the length needed including the terminator. Otherwise it copies at
// most size - 1 characters: "Arial" with size 3 gives "Ar" and returns 3.
int WINAPI GetTextFaceA(HDC handle, int size, LPSTR face) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) return 0;
  const char *name = dc->state.font->logfont.lfFaceName;
  // strnlen stops at LF_FACESIZE even if the stored name has no terminator.
  int length = static_cast<int>(strnlen(name, LF_FACESIZE));
  if (!face) return length + 1;
  if (size <= 0) return 0;
  int copied = std::min(length, size - 1);
  std::memcpy(face, name, copied);
  face[copied] = 0;
  return copied + 1;
}
