// Rows of decoded pixels packed straight into the 5-5-5 words of a 16-bit
// handle's initial block, so a reader needs no 24-bit block of its own.
#ifndef VRX32_GRAPHICS_PACK16_H
#define VRX32_GRAPHICS_PACK16_H

#include <windows.h>

#include <cstddef>

namespace vrx {

inline void storePacked(BYTE *at, unsigned red, unsigned green, unsigned blue) {
  const unsigned word = ((red & 0xF8) << 7) | ((green & 0xF8) << 2) | (blue >> 3);
  at[0] = static_cast<BYTE>(word);
  at[1] = static_cast<BYTE>(word >> 8);
}

// `count` pixels of red, green, blue (then step - 3 other samples) into words.
inline void packRgbRow(const BYTE *rgb, size_t count, size_t step, BYTE *out) {
  for (size_t x = 0; x < count; ++x, rgb += step, out += 2) storePacked(out, rgb[0], rgb[1], rgb[2]);
}

}  // namespace vrx

#endif
