// Decoded icons and cursors: what an HICON stands for.
#ifndef WINLAYER_USER32_ICONS_H
#define WINLAYER_USER32_ICONS_H

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace winlayer::user32 {

struct Icon {
  int width = 0;
  int height = 0;
  POINT hotSpot{0, 0};
  bool cursor = false;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down
};

// The icon behind a handle, or null when the handle is not a live icon.
const Icon *iconOf(HICON icon);

}  // namespace winlayer::user32

#endif
