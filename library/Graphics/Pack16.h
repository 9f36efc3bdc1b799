// Rows of decoded pixels packed straight into the 5-5-5 words of a 16-bit
// handle's initial block, so a reader needs no 24-bit block of its own.
#ifndef VRX32_GRAPHICS_PACK16_H
#define VRX32_GRAPHICS_PACK16_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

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

// `count` pixels of red, green, blue and one unused byte into words. Whole
// four-byte pixels let the compiler pack several at once.
inline void packRgbxRow(const BYTE *rgbx, size_t count, BYTE *out) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read and words stored little-endian");
  for (size_t x = 0; x < count; ++x) {
    uint32_t pixel;
    std::memcpy(&pixel, rgbx + 4 * x, sizeof pixel);
    const auto word = static_cast<uint16_t>(((pixel << 7) & 0x7C00) | ((pixel >> 6) & 0x03E0) | ((pixel >> 19) & 0x1F));
    std::memcpy(out + 2 * x, &word, sizeof word);
  }
}

}  // namespace vrx

#endif
