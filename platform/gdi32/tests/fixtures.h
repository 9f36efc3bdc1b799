// Helpers shared by the GDI tests: a surface with a DC on it, and the screen
// depth set for one test.
#ifndef WINLAYER_GDI32_TESTS_FIXTURES_H
#define WINLAYER_GDI32_TESTS_FIXTURES_H

#include <windows.h>
#include <winlayer/screen.h>
#include <winlayer/surface.h>

#include <cstdint>

namespace gditest {

// A surface and a DC that draws into all of it.
struct Canvas {
  Canvas(int width, int height) : surface(winlayer::gdi::createSurface(width, height)) {
    dc = winlayer::gdi::createSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, width, height});
  }
  ~Canvas() {
    winlayer::gdi::releaseSurfaceDC(dc);
    winlayer::gdi::destroySurface(surface);
  }
  uint32_t at(int x, int y) const {
    return winlayer::gdi::surfacePixels(surface)[y * winlayer::gdi::surfaceWidth(surface) + x];
  }
  winlayer::gdi::Surface *surface;
  HDC dc;
};

// Sets the screen depth for the lifetime of the object.
struct ScreenDepth {
  explicit ScreenDepth(int bits) : saved(winlayer::screen::current()) {
    winlayer::screen::configure(saved.width, saved.height, bits);
  }
  ~ScreenDepth() { winlayer::screen::configure(saved.width, saved.height, saved.bitsPerPixel); }
  winlayer::screen::Settings saved;
};

}  // namespace gditest

#endif
