// Device contexts: surface DCs for windows and the screen, memory DCs, their
// saved states and drawing attributes.
#include <winlayer/screen.h>

#include <algorithm>

#include "gdi.h"
#include "printer.h"

namespace winlayer::gdi {
namespace {

// Selects the stock black pen, white brush, system font and default palette, and counts one
// selection on each; releaseState later gives these back.
void selectDefaults(DeviceContext &dc) {
  dc.state.pen = static_cast<Pen *>(stockObject(BLACK_PEN));
  dc.state.brush = static_cast<Brush *>(stockObject(WHITE_BRUSH));
  dc.state.font = static_cast<Font *>(stockObject(SYSTEM_FONT));
  dc.state.palette = static_cast<Palette *>(stockObject(DEFAULT_PALETTE));
  for (Object *object : {static_cast<Object *>(dc.state.pen), static_cast<Object *>(dc.state.brush),
                         static_cast<Object *>(dc.state.font), static_cast<Object *>(dc.state.palette)})
    ++object->selections;
}

// SaveDC copies the state, so each object gains a selection for the saved copy.
void retain(const DCState &state) {
  for (Object *object : {static_cast<Object *>(state.pen), static_cast<Object *>(state.brush),
                         static_cast<Object *>(state.font), static_cast<Object *>(state.palette)})
    ++object->selections;
}

// Gives back the selections taken by retain or selectDefaults.
void releaseState(const DCState &state) {
  releaseSelection(state.pen);
  releaseSelection(state.brush);
  releaseSelection(state.font);
  releaseSelection(state.palette);
}

}  // namespace

RECT surfaceBounds(const DeviceContext &dc) {
  // The surface may have shrunk since the DC was made.
  RECT bounds;
  intersect(bounds, dc.bounds, RECT{0, 0, dc.surface->width, dc.surface->height});
  return bounds;
}

// The user clip is stored in surface coordinates, since IntersectClipRect converts it, so it
// intersects the bounds directly.
RECT clipRect(const DeviceContext &dc) {
  RECT clip = surfaceBounds(dc);
  if (dc.state.hasUserClip) intersect(clip, clip, dc.state.userClip);
  return clip;
}

// Returns a surface pixel. A high byte of 0x01 marks a palette index (PALETTEINDEX). Index 3 in a
// 5-entry palette gives that entry as 0x00RRGGBB, an index past the end uses entry 0, and an empty
// palette gives 0. Any other high byte is masked off and the colour is taken as RGB.
uint32_t resolveColor(const DeviceContext &dc, COLORREF color) {
  if ((color & 0xFF000000) == 0x01000000) {
    const auto &entries = dc.state.palette->entries;
    size_t index = color & 0xFFFF;
    if (index >= entries.size()) index = 0;
    if (entries.empty()) return 0;
    return (entries[index].peRed << 16) | (entries[index].peGreen << 8) | entries[index].peBlue;
  }
  return pixelFromColorref(color & 0xFFFFFF);
}

// Copies a DIB section's bytes into the surface first, so drawing starts from what its creator
// wrote. The caller counts the selection.
void attachBitmap(DeviceContext &dc, Bitmap *bitmap) {
  dc.bitmap = bitmap;
  syncSectionToSurface(*bitmap);
  dc.surface = &bitmap->surface;
  dc.origin = POINT{0, 0};
  dc.bounds = RECT{0, 0, bitmap->surface.width, bitmap->surface.height};
}

// Returns null for a null surface. The DC's bounds are the clip intersected with the surface.
HDC createSurfaceDC(Surface *surface, POINT origin, RECT clip) {
  if (!surface) return nullptr;
  GDI_LOCK;
  auto *dc = new DeviceContext;
  dc->surface = surface;
  dc->origin = origin;
  intersect(dc->bounds, clip, RECT{0, 0, surface->width, surface->height});
  selectDefaults(*dc);
  registerObject(dc);
  return dcHandleOf(dc);
}

// Releases every saved state and the current one. It then writes the surface back into a DIB
// section before giving up the bitmap, so drawing done through this DC reaches the section's
// bytes.
void destroyDC(DeviceContext *dc) {
  for (const DCState &state : dc->saved) releaseState(state);
  releaseState(dc->state);
  if (dc->bitmap) {
    syncSurfaceToSection(*dc->bitmap);
    releaseSelection(dc->bitmap);
  }
  if (dc->printer) destroyPrinter(dc->printer);
  forgetObject(dc);
  delete dc;
}

// Only surface DCs are destroyed here; memory DCs go through DeleteDC.
void releaseSurfaceDC(HDC handle) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (dc && dc->type == DeviceContext::Type::Surface) destroyDC(dc);
}

Surface *surfaceOfDC(HDC handle) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  return dc ? dc->surface : nullptr;
}

}  // namespace winlayer::gdi

using namespace winlayer::gdi;

// The reference DC is only checked for validity. Every new memory DC starts with the default
// bitmap, whose selection count is raised before it is attached.
HDC WINAPI CreateCompatibleDC(HDC reference) {
  GDI_LOCK;
  if (reference && !dcFromHandle(reference)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto *dc = new DeviceContext;
  dc->type = DeviceContext::Type::Memory;
  selectDefaults(*dc);
  Bitmap *bitmap = defaultBitmap();
  ++bitmap->selections;
  attachBitmap(*dc, bitmap);
  registerObject(dc);
  return dcHandleOf(dc);
}

BOOL WINAPI DeleteDC(HDC handle) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  destroyDC(dc);
  return TRUE;
}

// Returns the new depth of the saved stack, counting from 1. The state is retained because the
// saved copy and the current one now share its objects.
int WINAPI SaveDC(HDC handle) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) return 0;
  retain(dc->state);
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC handle, int level) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // Negative levels count back from the latest save: with 3 saved, -1 means 3 and -3 means 1.
  if (level < 0) level = count + 1 + level;
  if (level < 1 || level > count) return FALSE;
  // The current state's selections are given back, and the restored state's selections pass to the
  // current state. The states saved after it are released and dropped.
  releaseState(dc->state);
  dc->state = dc->saved[level - 1];
  for (int i = level; i < count; ++i) releaseState(dc->saved[i]);
  dc->saved.resize(level - 1);
  return TRUE;
}

namespace {

// Holds the GDI lock for the whole action. An unknown handle sets ERROR_INVALID_HANDLE and returns
// `failure`.
template <typename T, typename F>
T withDC(HDC handle, T failure, F action) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return failure;
  }
  return action(*dc);
}

// Lets setters return the value they replace.
template <typename T>
T exchange(T &slot, T value) {
  T previous = slot;
  slot = value;
  return previous;
}

}  // namespace

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color) {
  return withDC(dc, COLORREF(CLR_INVALID), [&](DeviceContext &d) { return exchange(d.state.textColor, color); });
}
COLORREF WINAPI GetTextColor(HDC dc) {
  return withDC(dc, COLORREF(CLR_INVALID), [](DeviceContext &d) { return d.state.textColor; });
}
COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) {
  return withDC(dc, COLORREF(CLR_INVALID), [&](DeviceContext &d) { return exchange(d.state.bkColor, color); });
}
COLORREF WINAPI GetBkColor(HDC dc) {
  return withDC(dc, COLORREF(CLR_INVALID), [](DeviceContext &d) { return d.state.bkColor; });
}
int WINAPI SetBkMode(HDC dc, int mode) {
  // The mode is checked before the DC is looked up.
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return withDC(dc, 0, [&](DeviceContext &d) { return exchange(d.state.bkMode, mode); });
}
int WINAPI GetBkMode(HDC dc) {
  return withDC(dc, 0, [](DeviceContext &d) { return d.state.bkMode; });
}
int WINAPI SetStretchBltMode(HDC dc, int mode) {
  // Accepts BLACKONWHITE through HALFTONE.
  if (mode < BLACKONWHITE || mode > HALFTONE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return withDC(dc, 0, [&](DeviceContext &d) { return exchange(d.state.stretchMode, mode); });
}
int WINAPI GetStretchBltMode(HDC dc) {
  return withDC(dc, 0, [](DeviceContext &d) { return d.state.stretchMode; });
}
UINT WINAPI SetTextAlign(HDC dc, UINT align) {
  return withDC(dc, UINT(GDI_ERROR), [&](DeviceContext &d) { return exchange(d.state.textAlign, align); });
}
UINT WINAPI GetTextAlign(HDC dc) {
  return withDC(dc, UINT(GDI_ERROR), [](DeviceContext &d) { return d.state.textAlign; });
}
// The mode is stored unchecked.
int WINAPI SetROP2(HDC dc, int mode) {
  return withDC(dc, 0, [&](DeviceContext &d) { return exchange(d.state.rop2, mode); });
}

BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return withDC(dc, FALSE, [&](DeviceContext &d) {
    if (previous) *previous = d.state.viewport;
    d.state.viewport = POINT{x, y};
    return TRUE;
  });
}

BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT origin) {
  return withDC(dc, FALSE, [&](DeviceContext &d) {
    if (origin) *origin = d.state.viewport;
    return TRUE;
  });
}

int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return withDC(dc, 0, [&](DeviceContext &d) {
    // Both corners go to surface coordinates and then narrow any clip already set. The clip only
    // shrinks until RestoreDC brings back an earlier state.
    POINT a = toSurface(d, left, top), b = toSurface(d, right, bottom);
    RECT area{a.x, a.y, b.x, b.y};
    if (d.state.hasUserClip) intersect(area, area, d.state.userClip);
    d.state.userClip = area;
    d.state.hasUserClip = true;
    RECT clip = clipRect(d);
    // Emptiness is judged by width.
    return clip.right > clip.left ? SIMPLEREGION : NULLREGION;
  });
}

int WINAPI GetClipBox(HDC dc, LPRECT rect) {
  return withDC(dc, 0, [&](DeviceContext &d) {
    // An empty clip is copied as it is. Otherwise it is moved back to logical coordinates by the
    // DC's surface offset.
    RECT clip = clipRect(d);
    POINT shift = toSurface(d, 0, 0);
    if (rect) {
      *rect = clip;
      if (clip.right > clip.left)
        *rect = RECT{clip.left - shift.x, clip.top - shift.y, clip.right - shift.x, clip.bottom - shift.y};
    }
    return clip.right > clip.left ? SIMPLEREGION : NULLREGION;
  });
}

// Printer DCs answer from printerCaps. Other DCs describe the current screen at 96 pixels per
// inch.
int WINAPI GetDeviceCaps(HDC handle, int index) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (dc->printer) return printerCaps(*dc->printer, index);
  winlayer::screen::Settings screen = winlayer::screen::current();
  int bits = screen.bitsPerPixel;
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Gives millimetres at 96 dpi: a 1024-pixel width gives 1024 × 254 / 960 = 270.
    case HORZSIZE: return screen.width * 254 / 960;  // 96 pixels per inch
    case VERTSIZE: return screen.height * 254 / 960;
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    // Palette answers apply only to 8-bit screens: 20 reserved colours out of 256.
    case NUMCOLORS: return bits == 8 ? 20 : -1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             (bits == 8 ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return bits == 8 ? 256 : 0;
    case NUMRESERVED: return bits == 8 ? 20 : 0;
    case COLORRES: return bits == 8 ? 18 : bits == 16 ? 15 : 24;
    default: return 0;
  }
}
