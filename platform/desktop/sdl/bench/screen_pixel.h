// A pixel of the X screen, read back through a connection of its own: what
// the server shows, whoever drew it.
#ifndef WINLAYER_DESKTOP_SDL_BENCH_SCREEN_PIXEL_H
#define WINLAYER_DESKTOP_SDL_BENCH_SCREEN_PIXEL_H

#include <cstdint>

namespace sdlbench {

// Connects to the X server of DISPLAY; false when there is none.
bool connectToScreen();
// The pixel there as 0xRRGGBB.
uint32_t screenPixel(int x, int y);

}  // namespace sdlbench

#endif
