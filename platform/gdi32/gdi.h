// The software GDI's own records: surfaces, drawing objects and device
// contexts. Handles are pointers to these records; every exported call takes
// the GDI lock and checks a handle against the live set before using it.
#ifndef WINLAYER_GDI32_GDI_H
#define WINLAYER_GDI32_GDI_H

#include <windows.h>
#include <winlayer/surface.h>

#include "zeroed_pixels.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace winlayer::gdi {

// Pixels are 0x00RRGGBB. `depth` 0 follows the screen's colour depth (the
// screen, windows, compatible bitmaps); other values are fixed: 1 keeps black
// and white, 8 maps through the system palette, 16 keeps 5 bits per channel,
// 24 and 32 keep everything.
struct Surface {
  int width = 0;
  int height = 0;
  int depth = 0;
  PixelStore pixels;
};

// Largest surface we agree to allocate, in pixels (256 MiB of framebuffer).
constexpr int64_t kMaxSurfacePixels = int64_t{1} << 26;
bool sizeAllowed(int64_t width, int64_t height);
// The depth a surface actually keeps.
int effectiveDepth(const Surface &surface);
// Brings the pixels inside `area` (surface coordinates, already clipped) to
// what the surface's depth can hold.
void reduceToDepth(Surface &surface, const RECT &area);
uint32_t reduceColor(int depth, uint32_t rgb);

inline uint32_t pixelFromColorref(COLORREF color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
inline COLORREF colorrefFromPixel(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

enum class Kind { Pen, Brush, Font, Bitmap, Palette, Region, DC };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
  int selections = 0;          // device contexts that hold it selected
  bool deletePending = false;  // DeleteObject came while it was selected
};

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  bool hollow = false;
  COLORREF color = 0;
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct Font : Object {
  Font() : Object(Kind::Font) {}
  LOGFONTA logfont{};
};

struct Palette : Object {
  Palette() : Object(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

struct Region : Object {
  Region() : Object(Kind::Region) {}
  RECT rect{0, 0, 0, 0};  // empty regions are all zero
};

struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  Surface surface;
  int bitsPerPixel = 32;  // what GetObject reports
  // A DIB section keeps the caller's bits: they are read into the surface
  // when the bitmap is selected into a DC and written back when it leaves.
  std::vector<uint8_t> sectionBits;
  std::vector<uint8_t> sectionInfo;  // header and colour table of the section
};

struct Printer;

struct DCState {
  Pen *pen = nullptr;
  Brush *brush = nullptr;
  Font *font = nullptr;
  Palette *palette = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  POINT position{0, 0};
  POINT viewport{0, 0};
  RECT userClip{0, 0, 0, 0};
  bool hasUserClip = false;
};

struct DeviceContext : Object {
  DeviceContext() : Object(Kind::DC) {}
  enum class Type { Surface, Memory, Printer } type = Type::Surface;
  Surface *surface = nullptr;
  POINT origin{0, 0};        // surface position of logical (0, 0)
  RECT bounds{0, 0, 0, 0};   // surface area the DC may touch
  Bitmap *bitmap = nullptr;  // memory DCs
  Printer *printer = nullptr;
  bool paletteBackground = false;
  DCState state;
  std::vector<DCState> saved;
};

std::recursive_mutex &lock();
#define GDI_LOCK std::lock_guard<std::recursive_mutex> gdiGuard(::winlayer::gdi::lock())

// Handle registry.
void registerObject(Object *object);
void forgetObject(Object *object);
Object *lookup(HGDIOBJ handle, Kind kind);
Object *lookupAny(HGDIOBJ handle);
DeviceContext *dcFromHandle(HDC dc);
inline HGDIOBJ handleOf(Object *object) { return object; }
inline HDC dcHandleOf(DeviceContext *dc) { return reinterpret_cast<HDC>(static_cast<Object *>(dc)); }
// Frees an object that is no longer selected anywhere and was deleted.
void releaseSelection(Object *object);

Object *stockObject(int index);
Bitmap *defaultBitmap();

// The part of the surface the DC may touch, and that less the user clip.
RECT surfaceBounds(const DeviceContext &dc);
RECT clipRect(const DeviceContext &dc);
// Logical point to surface coordinates.
// Saturates far outside any surface, so wild coordinates cannot overflow.
inline LONG saturate(int64_t value) {
  constexpr int64_t limit = int64_t{1} << 30;
  return static_cast<LONG>(value < -limit ? -limit : value > limit ? limit : value);
}
inline POINT toSurface(const DeviceContext &dc, int x, int y) {
  return POINT{saturate(int64_t{x} + dc.origin.x + dc.state.viewport.x),
               saturate(int64_t{y} + dc.origin.y + dc.state.viewport.y)};
}
bool intersect(RECT &out, const RECT &a, const RECT &b);
// Resolves PALETTEINDEX and PALETTERGB against the DC's palette.
uint32_t resolveColor(const DeviceContext &dc, COLORREF color);

// Fills a surface rectangle (clipped by the caller) with a raster operation
// against the DC's brush.
void fillArea(DeviceContext &dc, const RECT &area, DWORD rop);

// The screen's realized palette, as 256 pixels.
const std::vector<uint32_t> &systemPalette();
uint32_t nearestSystemColor(uint32_t rgb);

// Makes the DC target its bitmap's surface.
void attachBitmap(DeviceContext &dc, Bitmap *bitmap);
void syncSectionToSurface(Bitmap &bitmap);
void syncSurfaceToSection(Bitmap &bitmap);

void destroyDC(DeviceContext *dc);

}  // namespace winlayer::gdi

#endif
