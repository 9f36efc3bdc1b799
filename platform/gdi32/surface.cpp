// Framebuffers and what a surface's colour depth keeps of a colour.
#include <winlayer/screen.h>
#include <winlayer/surface.h>

#include <algorithm>

#include "gdi.h"

namespace winlayer::gdi {

bool sizeAllowed(int64_t width, int64_t height) {
  // Computed in 64 bits so that width * height cannot overflow. Each side is capped at 65536 and
  // the area at kMaxSurfacePixels.
  return width > 0 && height > 0 && width <= 65536 && height <= 65536 && width * height <= kMaxSurfacePixels;
}

// out may be the same object as a or b, since each field is read just before it is written. An
// empty overlap zeroes out and returns false.
bool intersect(RECT &out, const RECT &a, const RECT &b) {
  out.left = std::max(a.left, b.left);
  out.top = std::max(a.top, b.top);
  out.right = std::min(a.right, b.right);
  out.bottom = std::min(a.bottom, b.bottom);
  if (out.left >= out.right || out.top >= out.bottom) {
    out = RECT{0, 0, 0, 0};
    return false;
  }
  return true;
}

// A depth of 0 means the surface follows the screen's current depth.
int effectiveDepth(const Surface &surface) { return surface.depth ? surface.depth : screen::current().bitsPerPixel; }

uint32_t reduceColor(int depth, uint32_t rgb) {
  rgb &= 0xFFFFFF;
  switch (depth) {
    case 1: {
      // At 1 bit the channel sum decides: RGB(128, 128, 128) sums to 384 and becomes white, while
      // RGB(127, 128, 128) becomes black.
      int sum = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
      return sum >= 384 ? 0xFFFFFF : 0;
    }
    case 8: return nearestSystemColor(rgb);
    // At 16 bits the top 5 bits of each channel are kept, so 0x123456 becomes 0x103050.
    case 16: return rgb & 0xF8F8F8;
    default: return rgb;
  }
}

void reduceToDepth(Surface &surface, const RECT &area) {
  int depth = effectiveDepth(surface);
  // 24- and 32-bit surfaces keep every colour unchanged, so there is nothing to do. area must lie
  // inside the surface.
  if (depth >= 24) return;
  uint32_t last = 0xFFFFFFFF, lastReduced = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t *row = surface.pixels.data() + static_cast<size_t>(y) * surface.width;
    for (int x = area.left; x < area.right; ++x) {
      // A run of one colour is reduced once and then reuses lastReduced.
      if (row[x] != last) {
        last = row[x];
        lastReduced = reduceColor(depth, last);
      }
      row[x] = lastReduced;
    }
  }
}

Surface *createSurface(int width, int height) {
  // Returns null for sizes that sizeAllowed refuses. The pixels start at 0.
  if (!sizeAllowed(width, height)) return nullptr;
  auto *surface = new Surface;
  surface->width = width;
  surface->height = height;
  surface->pixels.assign(static_cast<size_t>(width) * height, 0);
  return surface;
}

void destroySurface(Surface *surface) { delete surface; }

void resizeSurface(Surface *surface, int width, int height) {
  if (!surface || !sizeAllowed(width, height)) return;
  GDI_LOCK;
  PixelStore pixels(static_cast<size_t>(width) * height);
  // Only the overlapping top-left part of the old pixels is kept. It is copied row by row because
  // the row length changes with the width.
  int keepWidth = std::min(width, surface->width), keepHeight = std::min(height, surface->height);
  for (int y = 0; y < keepHeight; ++y)
    std::copy_n(surface->pixels.data() + static_cast<size_t>(y) * surface->width, keepWidth,
                pixels.data() + static_cast<size_t>(y) * width);
  surface->pixels.swap(pixels);
  surface->width = width;
  surface->height = height;
}

int surfaceWidth(const Surface *surface) { return surface ? surface->width : 0; }
int surfaceHeight(const Surface *surface) { return surface ? surface->height : 0; }
uint32_t *surfacePixels(Surface *surface) { return surface ? surface->pixels.data() : nullptr; }

// Created once from the screen settings in force at the first call, and configure later resizes it
// in place.
Surface *screenSurface() {
  static Surface *screen = [] {
    screen::Settings settings = screen::current();
    return createSurface(settings.width, settings.height);
  }();
  return screen;
}

}  // namespace winlayer::gdi
