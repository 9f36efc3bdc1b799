// Rectangular regions and clipping a DC to one.
#include "gdi.h"

namespace winlayer::gdi {
namespace {

// Empty or inverted rectangles count as NULLREGION.
int regionKind(const RECT &rect) {
  return rect.left < rect.right && rect.top < rect.bottom ? SIMPLEREGION : NULLREGION;
}

// Corners may come in either order, so normalized(10, 5, 0, 0) gives {0, 0, 10, 5}. A zero width
// or height collapses the rectangle to all zeros, so every empty region has the same box.
RECT normalized(int left, int top, int right, int bottom) {
  RECT rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  if (rect.left == rect.right || rect.top == rect.bottom) rect = RECT{0, 0, 0, 0};
  return rect;
}

}  // namespace
}  // namespace winlayer::gdi

using namespace winlayer::gdi;

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
  GDI_LOCK;
  auto *region = new Region;
  region->rect = normalized(left, top, right, bottom);
  registerObject(region);
  return static_cast<Object *>(region);
}

HRGN WINAPI CreateRectRgnIndirect(const RECT *rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The lock is taken inside CreateRectRgn.
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL WINAPI SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  GDI_LOCK;
  auto *region = static_cast<Region *>(lookup(handle, Kind::Region));
  if (!region) return FALSE;
  region->rect = normalized(left, top, right, bottom);
  return TRUE;
}

int WINAPI GetRgnBox(HRGN handle, LPRECT rect) {
  GDI_LOCK;
  auto *region = static_cast<Region *>(lookup(handle, Kind::Region));
  // Returns 0 for a bad handle or a null rect.
  if (!region || !rect) return 0;
  *rect = region->rect;
  return regionKind(region->rect);
}

int WINAPI OffsetRgn(HRGN handle, int x, int y) {
  GDI_LOCK;
  auto *region = static_cast<Region *>(lookup(handle, Kind::Region));
  if (!region) return 0;
  RECT &r = region->rect;
  // Empty regions are not moved and keep the all-zero box. The sums are formed in 64 bits, so the
  // addition itself cannot overflow int.
  if (regionKind(r) == SIMPLEREGION)
    r = RECT{saturate(int64_t{r.left} + x), saturate(int64_t{r.top} + y), saturate(int64_t{r.right} + x),
             saturate(int64_t{r.bottom} + y)};
  return regionKind(r);
}

// The region is in device units from the DC's origin; null removes the clip.
int WINAPI SelectClipRgn(HDC dcHandle, HRGN handle) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(dcHandle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A null handle clears only the user clip and always answers SIMPLEREGION.
  if (!handle) {
    dc->state.hasUserClip = false;
    return SIMPLEREGION;
  }
  auto *region = static_cast<Region *>(lookup(handle, Kind::Region));
  if (!region) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const RECT &r = region->rect;
  // The region's box is shifted by the DC's origin. Because the clip is a copy, later changes to
  // the region leave it as it is.
  dc->state.userClip = RECT{saturate(int64_t{r.left} + dc->origin.x), saturate(int64_t{r.top} + dc->origin.y),
                            saturate(int64_t{r.right} + dc->origin.x), saturate(int64_t{r.bottom} + dc->origin.y)};
  dc->state.hasUserClip = true;
  // The answer comes from clipRect(*dc), not from the region alone.
  return regionKind(clipRect(*dc));
}
