// Block transfers: BitBlt, StretchBlt and StretchDIBits share one engine that
// maps every destination pixel to its nearest source pixel and applies the
// raster operation.
#include <algorithm>
#include <functional>

#include "dib.h"
#include "rop.h"

namespace winlayer::gdi {
namespace {

// Reads pixels [x, x + count) of source row `row` (0 is the top row).
struct SourceRows {
  // width and height are the extent against which transfer checks source columns and rows. read
  // fills `out` with `count` pixels.
  int width = 0;
  int height = 0;
  std::function<void(int row, int x, int count, uint32_t *out)> read;
};

// Nearest source index for each of `count` destination steps over `sourceCount`.
inline int nearestSource(int64_t index, int64_t count, int64_t sourceCount) {
  // Takes the source pixel under the centre of each destination step. 4 steps over 2 give 0, 0, 1,
  // 1, and 2 steps over 4 give 1, 3. The 64-bit products keep large extents from overflowing.
  return static_cast<int>((2 * index + 1) * sourceCount / (2 * count));
}

// Maps each visible destination pixel to its nearest source pixel and combines source, brush
// colour and destination by the raster operation. With a null source only the brush and
// destination take part. Every path returns true, including empty extents and fully clipped
// targets.
bool transfer(DeviceContext &dc, int x, int y, int width, int height, const SourceRows *source, int sourceX,
              int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
  // Mirroring happens when exactly one of a destination extent and its source extent is negative.
  // When both are negative the copy runs straight.
  bool mirrorX = (width < 0) != (sourceWidth < 0), mirrorY = (height < 0) != (sourceHeight < 0);
  // Negative extents become positive with the corner moved, so x 10, width -4 becomes x 6, width
  // 4.
  if (width < 0) x += width, width = -width;
  if (height < 0) y += height, height = -height;
  if (sourceWidth < 0) sourceX += sourceWidth, sourceWidth = -sourceWidth;
  if (sourceHeight < 0) sourceY += sourceHeight, sourceHeight = -sourceHeight;
  if (width == 0 || height == 0 || (source && (sourceWidth == 0 || sourceHeight == 0))) return true;
  // With no source, equal extents keep identity true and the mapping trivial.
  if (!source) sourceWidth = width, sourceHeight = height;

  POINT topLeft = toSurface(dc, x, y);
  RECT area;
  // Right and bottom are clamped at INT32_MAX so a huge width cannot overflow LONG.
  RECT target{topLeft.x, topLeft.y, static_cast<LONG>(std::min<int64_t>(int64_t{topLeft.x} + width, INT32_MAX)),
              static_cast<LONG>(std::min<int64_t>(int64_t{topLeft.y} + height, INT32_MAX))};
  if (!intersect(area, target, clipRect(dc))) return true;

  Surface &surface = *dc.surface;
  uint8_t code = ropCode(rop);
  Brush *brush = dc.state.brush;
  // A hollow brush contributes pattern 0.
  uint32_t pattern = brush->hollow ? 0 : resolveColor(dc, brush->color);
  bool identity = !mirrorX && !mirrorY && width == sourceWidth && height == sourceHeight;

  // Source column of each visible destination column (-1: outside the source).
  int columns = area.right - area.left;
  std::vector<int> sourceColumn(columns);
  int first = INT32_MAX, last = -1;
  for (int i = 0; i < columns; ++i) {
    int offset = area.left + i - topLeft.x;
    int s = identity ? offset : nearestSource(offset, width, sourceWidth);
    if (mirrorX) s = sourceWidth - 1 - s;
    int column = sourceX + s;
    // Columns outside the source are marked -1 and leave the destination pixel unchanged.
    if (!source || column < 0 || column >= source->width)
      column = -1;
    else
      first = std::min(first, column), last = std::max(last, column);
    sourceColumn[i] = column;
  }
  std::vector<uint32_t> line(source && last >= first ? last - first + 1 : 0);
  // When stretching tall, neighbouring destination rows share a source row, which is read again
  // only when it changes.
  int cachedRow = -1;
  for (int destY = area.top; destY < area.bottom; ++destY) {
    uint32_t *row = surface.pixels.data() + static_cast<size_t>(destY) * surface.width;
    if (!source) {
      // Without a source, the operation gets a source value of 0.
      for (int destX = area.left; destX < area.right; ++destX) row[destX] = applyRop(code, pattern, 0, row[destX]);
      continue;
    }
    int offset = destY - topLeft.y;
    int s = identity ? offset : nearestSource(offset, height, sourceHeight);
    if (mirrorY) s = sourceHeight - 1 - s;
    int sourceRow = sourceY + s;
    if (sourceRow < 0 || sourceRow >= source->height || line.empty()) continue;
    // 0xCC is SRCCOPY's ternary code. In the identity case the columns are contiguous, so checking
    // both ends shows every column lies inside the source.
    if (identity && code == 0xCC && sourceColumn.front() >= 0 && sourceColumn.back() >= 0) {
      // The common 1:1 copy reads straight into the destination row.
      source->read(sourceRow, sourceColumn.front(), columns, row + area.left);
      continue;
    }
    if (sourceRow != cachedRow) {
      source->read(sourceRow, first, static_cast<int>(line.size()), line.data());
      cachedRow = sourceRow;
    }
    for (int i = 0; i < columns; ++i) {
      if (sourceColumn[i] < 0) continue;
      uint32_t &pixel = row[area.left + i];
      pixel = applyRop(code, pattern, line[sourceColumn[i] - first], pixel);
    }
  }
  // Only the drawn area is passed to reduceToDepth.
  reduceToDepth(surface, area);
  return true;
}

// Rows of a DC's surface as seen through its origin, with the colour rules
// between monochrome and colour surfaces.
SourceRows surfaceRows(DeviceContext &source, DeviceContext &dest, std::vector<uint32_t> &snapshot) {
  Surface &surface = *source.surface;
  const RECT bounds = surfaceBounds(source);
  POINT shift = toSurface(source, 0, 0);
  const uint32_t *pixels = surface.pixels.data();
  if (source.surface == dest.surface) {
    // Overlapping copies within one surface read what was there before.
    snapshot.assign(surface.pixels.begin(), surface.pixels.end());
    pixels = snapshot.data();
  }
  int sourceDepth = effectiveDepth(surface), destDepth = effectiveDepth(*dest.surface);
  uint32_t foreground = resolveColor(dest, dest.state.textColor), background = resolveColor(dest, dest.state.bkColor);
  uint32_t sourceBackground = resolveColor(source, source.state.bkColor);
  int width = surface.width;
  SourceRows rows;
  // Logical extent: anything beyond the source DC's area reads nothing.
  rows.width = bounds.right - shift.x;
  rows.height = bounds.bottom - shift.y;
  // Captures `pixels` by value. When it points at `snapshot`, the caller's vector must outlive the
  // returned reader.
  rows.read = [=](int row, int x, int count, uint32_t *out) {
    const uint32_t *in = pixels + static_cast<size_t>(row + shift.y) * width + x + shift.x;
    if (sourceDepth == 1 && destDepth != 1) {
      for (int i = 0; i < count; ++i) out[i] = in[i] ? background : foreground;
    } else if (sourceDepth != 1 && destDepth == 1) {
      for (int i = 0; i < count; ++i) out[i] = in[i] == sourceBackground ? 0xFFFFFF : 0;
    } else {
      std::copy_n(in, count, out);
    }
  };
  return rows;
}

bool needsSource(DWORD rop) { return ropUsesSource(ropCode(rop)); }

}  // namespace
}  // namespace winlayer::gdi

using namespace winlayer::gdi;

BOOL WINAPI StretchBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, DWORD rop) {
  GDI_LOCK;
  DeviceContext *dest = dcFromHandle(destHandle);
  // The source handle is looked up only for operations that read a source; otherwise it is
  // ignored, even if invalid.
  DeviceContext *source = needsSource(rop) ? dcFromHandle(sourceHandle) : nullptr;
  if (!dest || (needsSource(rop) && !source)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!source) return transfer(*dest, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
  std::vector<uint32_t> snapshot;
  SourceRows rows = surfaceRows(*source, *dest, snapshot);
  // Negative source positions read nothing; shift them into range.
  if (sourceX < -rows.width || sourceY < -rows.height) return TRUE;
  POINT low = toSurface(*source, 0, 0);
  // left and top cut off the part of the surface before the DC's bounds. With bounds.left 5 and
  // origin 0, source x 8 becomes clipped column 3 and is read back at column 8. The lambda holds
  // `rows` by reference, and rows lives until transfer returns.
  SourceRows clipped = rows;
  RECT sourceBounds = surfaceBounds(*source);
  int left = std::max(0, static_cast<int>(sourceBounds.left - low.x));
  int top = std::max(0, static_cast<int>(sourceBounds.top - low.y));
  clipped.width = rows.width - left;
  clipped.height = rows.height - top;
  clipped.read = [&rows, left, top](int row, int column, int count, uint32_t *out) {
    rows.read(row + top, column + left, count, out);
  };
  return transfer(*dest, x, y, width, height, &clipped, sourceX - left, sourceY - top, sourceWidth, sourceHeight, rop);
}

// Passes equal extents with equal signs, so transfer always takes its identity path.
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  return StretchBlt(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

int WINAPI StretchDIBits(HDC handle, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                         int sourceHeight, const void *bits, const BITMAPINFO *info, UINT usage, DWORD rop) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  DibLayout layout;
  if (!bits || !parseDib(info, usage, dc, layout)) {
    if (!bits) SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto *pixels = static_cast<const uint8_t *>(bits);
  SourceRows rows;
  rows.width = layout.width;
  rows.height = layout.height;
  rows.read = [&layout, pixels](int row, int column, int count, uint32_t *out) {
    readDibRow(layout, pixels, row, column, count, out);
  };
  // A bottom-up image measures the source rectangle from its bottom row.
  int top = layout.topDown ? sourceY : layout.height - sourceY - sourceHeight;
  if (!transfer(*dc, x, y, width, height, &rows, sourceX, top, sourceWidth, sourceHeight, rop)) return 0;
  // Returns the number of source scan lines, |sourceHeight|.
  return sourceHeight < 0 ? -sourceHeight : sourceHeight;
}
