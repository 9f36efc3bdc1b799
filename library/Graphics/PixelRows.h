// Runs of pixels converted between the raw layouts: 3-byte pixels and 5-5-5
// words (little-endian, red in the high bits). Each kernel has a plain form
// and, where the processor has the instructions, a vector form with the same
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
  // The grey of the three samples' mean (rounded down) to words; in place as above.
  void (*packGrey)(const BYTE *pixels, BYTE *words, size_t count);
  // Words to blue, green, red, each sample's top five bits.
  void (*unpackBgr)(const BYTE *words, BYTE *pixels, size_t count);
  void (*swapRedBlue)(BYTE *pixels, size_t count);
};

// Visible outside the library so that its tests can check both forms.
__attribute__((visibility("default"))) const PixelRowKernels &plainPixelRowKernels();
// Null when the processor lacks the instructions.
__attribute__((visibility("default"))) const PixelRowKernels *vectorPixelRowKernels();
const PixelRowKernels &pixelRowKernels();

}  // namespace vrx

#endif
