/* The virtual screen: its size, work area and colour depth. Defaults are
   1024 x 768, work area 1024 x 738, 24 bits per pixel; the environment
   variable WINLAYER_SCREEN ("WIDTHxHEIGHTxBITS", e.g. "800x600x8") and tests
   may change them. */
#ifndef WINLAYER_SCREEN_H
#define WINLAYER_SCREEN_H

#include <windows.h>

#ifdef __cplusplus
namespace winlayer::screen {

struct Settings {
  int width = 1024;
  int height = 768;
  RECT workArea{0, 0, 1024, 738};
  int bitsPerPixel = 24;  // 8, 16, 24 or 32
};

WINLAYER_EXPORT Settings current();
// Sets size and depth; the work area becomes the screen less a 30-pixel task bar at the bottom.
WINLAYER_EXPORT void configure(int width, int height, int bitsPerPixel);

}  // namespace winlayer::screen
#endif

#endif
