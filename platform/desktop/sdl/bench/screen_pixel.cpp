// Apart from the benchmark: Xlib's names clash with the Windows ones.
#include "screen_pixel.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace sdlbench {
namespace {
Display *screen = nullptr;
}

bool connectToScreen() {
  if (screen == nullptr) screen = XOpenDisplay(nullptr);
  return screen != nullptr;
}

uint32_t screenPixel(int x, int y) {
  XImage *image = XGetImage(screen, DefaultRootWindow(screen), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

}  // namespace sdlbench
