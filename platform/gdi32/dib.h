// Device-independent bitmaps: validating a BITMAPINFO and reading or writing
// its rows as 0x00RRGGBB pixels.
#ifndef WINLAYER_GDI32_DIB_H
#define WINLAYER_GDI32_DIB_H

#include "gdi.h"

namespace winlayer::gdi {

struct DibLayout {
  int width = 0;
  int height = 0;  // always positive
  bool topDown = false;
  int bitCount = 0;
  size_t stride = 0;      // bytes per stored row, a multiple of 4
  size_t imageBytes = 0;  // stride * height
  size_t infoBytes = 0;   // header, masks and colour table
  int colorCount = 0;
  uint32_t colors[256] = {};
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue for 16 and 32 bits
};

// Checks every field of the header; false (with the last error set) for
// anything this GDI cannot read safely. `dc` resolves DIB_PAL_COLORS.
bool parseDib(const BITMAPINFO *info, UINT usage, const DeviceContext *dc, DibLayout &layout);

// Pixels [x, x + count) of image row `row` (0 is the top row).
void readDibRow(const DibLayout &layout, const uint8_t *bits, int row, int x, int count, uint32_t *out);
// Stores a whole image row; colours map to the nearest colour-table entry.
void writeDibRow(const DibLayout &layout, uint8_t *bits, int row, const uint32_t *in);
// Fills a default colour table for writing at 1, 4 or 8 bits.
void defaultColorTable(DibLayout &layout);

}  // namespace winlayer::gdi

#endif
