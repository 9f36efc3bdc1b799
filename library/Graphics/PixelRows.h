// Runs of pixels converted between the raw layouts: 3-byte pixels and 5-5-5
// words (little-endian, red in the high bits). Each kernel has a plain form
// and, where the processor has the instructions, vector forms with the same
// results; the conversions use the best one the processor offers.
#ifndef VRX32_GRAPHICS_PIXELROWS_H
#define VRX32_GRAPHICS_PIXELROWS_H

#include <windows.h>

#include <cstddef>

namespace vrx {

struct PixelRowKernels {
  // Blue, green, red to words; `words` may be `pixels` itself (in place).
  void (*packBgr)(const BYTE *pixels, BYTE *words, size_t count);
  // Red, green, blue to words; in place as above.
  void (*packRgb)(const BYTE *pixels, BYTE *words, size_t count);
  // Red, green, blue and one unused byte to words; in place as above.
  void (*packRgbx)(const BYTE *pixels, BYTE *words, size_t count);
  // The grey of the three samples' mean (rounded down) to words; in place as above.
  void (*packGrey)(const BYTE *pixels, BYTE *words, size_t count);
  // Words to blue, green, red, each sample's top five bits.
  void (*unpackBgr)(const BYTE *words, BYTE *pixels, size_t count);
  void (*swapRedBlue)(BYTE *pixels, size_t count);
  // Each index byte to its word of the 256-entry `table`.
  void (*lookupWords)(const BYTE *indices, const WORD *table, BYTE *words, size_t count);
  // Each byte to the words of its high then its low four bits in the
  // 16-entry `table`: `count` bytes give 2 * count words.
  void (*lookupNibbleWords)(const BYTE *pairs, const WORD *table, BYTE *words, size_t count);
};

enum class PixelRowLevel { plain, ssse3, avx2, avx512 };

// The kernels of one level, or null when the processor lacks its
// instructions. Visible outside the library so that its tests check each.
__attribute__((visibility("default"))) const PixelRowKernels *pixelRowKernelsAt(PixelRowLevel level);
// The highest level the processor offers.
const PixelRowKernels &pixelRowKernels();

}  // namespace vrx

#endif
