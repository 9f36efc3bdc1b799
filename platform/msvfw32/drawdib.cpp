// DrawDib: draws DIBs through StretchDIBits and keeps a copy of the last
// picture of each context, which DDF_UPDATE draws again.
#include <vfw.h>

#include <mutex>
#include <set>
#include <vector>

#include "../gdi32/dib.h"

namespace {

// Holds the last picture so that DDF_UPDATE can draw it again without the caller's buffers.
struct DrawDibContext {
  // Copied from the caller's header, so a later change to the caller's memory does not alter a
  // redraw.
  std::vector<uint8_t> info;  // header and colour table of the last picture
  std::vector<uint8_t> bits;
  // Destination and source rectangles as last drawn, with negative sizes already replaced by the
  // picture's own.
  int x = 0, y = 0, width = 0, height = 0;
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

std::mutex &contextsLock() {
  // Allocated once and never freed, so it stays usable for as long as the process runs.
  static auto *mutex = new std::mutex;
  return *mutex;
}

// The set of live contexts; a handle counts as valid only while its pointer is in this set.
std::set<DrawDibContext *> &contexts() {
  static auto *live = new std::set<DrawDibContext *>;
  return *live;
}

// Checks membership before the pointer is used, so a closed or foreign handle comes back null;
// callers hold contextsLock.
DrawDibContext *lookup(HDRAWDIB handle) {
  auto *context = static_cast<DrawDibContext *>(handle);
  return contexts().count(context) ? context : nullptr;
}

BOOL draw(const DrawDibContext &context, HDC dc) {
  const auto *info = reinterpret_cast<const BITMAPINFO *>(context.info.data());
  int lines =
      StretchDIBits(dc, context.x, context.y, context.width, context.height, context.sourceX, context.sourceY,
                    context.sourceWidth, context.sourceHeight, context.bits.data(), info, DIB_RGB_COLORS, SRCCOPY);
  // StretchDIBits gives the number of lines drawn, so zero or a negative result is a failure.
  return lines > 0;
}

}  // namespace

HDRAWDIB VFWAPI DrawDibOpen(void) {
  std::lock_guard<std::mutex> guard(contextsLock());
  auto *context = new DrawDibContext;
  contexts().insert(context);
  return context;
}

BOOL VFWAPI DrawDibClose(HDRAWDIB handle) {
  std::lock_guard<std::mutex> guard(contextsLock());
  DrawDibContext *context = lookup(handle);
  if (!context) return FALSE;
  contexts().erase(context);
  delete context;
  return TRUE;
}

BOOL VFWAPI DrawDibDraw(HDRAWDIB handle, HDC dc, int x, int y, int width, int height, LPBITMAPINFOHEADER header,
                        LPVOID bits, int sourceX, int sourceY, int sourceWidth, int sourceHeight, UINT flags) {
  std::lock_guard<std::mutex> guard(contextsLock());
  DrawDibContext *context = lookup(handle);
  if (!context) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!header) {
    // Nothing new to draw: only an update of the last picture makes sense.
    if (!(flags & DDF_UPDATE) || context->info.empty()) return FALSE;
    return draw(*context, dc);
  }
  winlayer::gdi::DibLayout layout;
  // parseDib gives the layout: infoBytes is the size of the header and colour table, imageBytes
  // that of the pixel data.
  if (!bits || !winlayer::gdi::parseDib(reinterpret_cast<const BITMAPINFO *>(header), DIB_RGB_COLORS, nullptr, layout))
    return FALSE;
  const auto *infoBytes = reinterpret_cast<const uint8_t *>(header);
  context->info.assign(infoBytes, infoBytes + layout.infoBytes);
  const auto *pixels = static_cast<const uint8_t *>(bits);
  context->bits.assign(pixels, pixels + layout.imageBytes);
  context->x = x;
  context->y = y;
  // A negative size means the picture's own size; for example -1 with a 2x1 picture gives 2 by 1.
  context->width = width < 0 ? layout.width : width;
  context->height = height < 0 ? layout.height : height;
  context->sourceX = sourceX;
  context->sourceY = sourceY;
  context->sourceWidth = sourceWidth < 0 ? layout.width : sourceWidth;
  context->sourceHeight = sourceHeight < 0 ? layout.height : sourceHeight;
  // DDF_DONTDRAW stores the picture and its rectangles without drawing.
  if (flags & DDF_DONTDRAW) return TRUE;
  return draw(*context, dc);
}
