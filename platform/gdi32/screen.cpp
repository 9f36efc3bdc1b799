// The virtual screen's settings, read once from WINLAYER_SCREEN and changed by
// tests through configure().
#include <winlayer/screen.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "gdi.h"

namespace winlayer::screen {
namespace {

bool validDepth(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

Settings makeSettings(int width, int height, int bits) {
  Settings settings;
  settings.width = width;
  settings.height = height;
  settings.bitsPerPixel = bits;
  // The work area leaves out the bottom 30 rows, so 640x480 gives {0, 0, 640, 450}. Screens of 30
  // rows or fewer keep their full height.
  settings.workArea = RECT{0, 0, width, height > 30 ? height - 30 : height};
  return settings;
}

Settings fromEnvironment() {
  // Expects WIDTHxHEIGHTxBITS, such as 800x600x8. A missing, malformed or out-of-range value falls
  // back to default Settings.
  const char *text = std::getenv("WINLAYER_SCREEN");
  int width = 0, height = 0, bits = 0;
  if (text && std::sscanf(text, "%dx%dx%d", &width, &height, &bits) == 3 && width > 0 && height > 0 && width <= 16384 &&
      height <= 16384 && validDepth(bits))
    return makeSettings(width, height, bits);
  return Settings{};
}

// Read from the environment once, on first use.
Settings &settings() {
  static Settings current = fromEnvironment();
  return current;
}

}  // namespace

Settings current() {
  GDI_LOCK;
  return settings();
}

void configure(int width, int height, int bitsPerPixel) {
  GDI_LOCK;
  // Invalid sizes and depths are ignored, and no error is reported.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || !validDepth(bitsPerPixel)) return;
  settings() = makeSettings(width, height, bitsPerPixel);
  gdi::Surface *screen = gdi::screenSurface();
  // The screen surface is resized only when its size changes, so a change of depth alone leaves
  // its pixels as they are.
  if (screen->width != width || screen->height != height) gdi::resizeSurface(screen, width, height);
}

}  // namespace winlayer::screen
