// Helpers over a handle's records: the stored buffer's layout and the
// description of converted pixels.
#include "Whandlerecord.h"

#include <cstring>

#include "Pixelblock.h"

namespace vrx {

// Copies row by row because the two buffers may pad their rows differently. A source row is copied
// only when its bytes lie within the source block's GlobalSize, so a short block leaves the later
// rows of the copy untouched. With 21-byte rows and a source pad of 3, source row 2 starts at 48
// and copy row 2 (no pad) at 42.
void copyStoredRows(const WHANDLE *source, WHANDLE *copy) {
  const size_t rowBytes = static_cast<size_t>(source->bm->bmWidthBytes);
  const size_t from = rowBytes + static_cast<size_t>(source->rowPad);
  const size_t to = rowBytes + static_cast<size_t>(copy->rowPad);
  const size_t available = GlobalSize(source->bits);
  for (size_t row = 0; row < static_cast<size_t>(source->bm->bmHeight); ++row)
    if (from * row + rowBytes <= available) std::memcpy(copy->bits + to * row, source->bits + from * row, rowBytes);
}

BYTE *topDownRows(const WHANDLE *handle) {
  const BITMAP &bm = *handle->bm;
  const size_t rowBytes = static_cast<size_t>(bm.bmWidthBytes);
  const size_t stride = rowBytes + static_cast<size_t>(handle->rowPad);
  const size_t height = static_cast<size_t>(bm.bmHeight);
  const size_t available = GlobalSize(handle->bits);
  // The block is zeroed, so a row that is skipped stays zero.
  BYTE *rows = allocatePixels(int64_t(rowBytes * height), true);
  if (rows == nullptr) return nullptr;
  for (size_t row = 0; row < height; ++row) {
    // Stored rows are bottom-up: output row 0 comes from stored row height - 1.
    const size_t from = stride * (height - 1 - row);
    if (from + rowBytes > available) continue;  // a short buffer leaves the row black
    std::memcpy(rows + rowBytes * row, handle->bits + from, rowBytes);
  }
  return rows;
}

// Row 0 is already in place. Each later row moves down to rowBytes x row, and memmove handles the
// overlap. Going upward never overwrites a row not yet moved, since each destination lies at or
// below its source.
void unpadRows(WHANDLE *handle) {
  if (handle->rowPad == 0) return;
  const size_t rowBytes = static_cast<size_t>(handle->bm->bmWidthBytes);
  const size_t stride = rowBytes + static_cast<size_t>(handle->rowPad);
  for (size_t row = 1; row < static_cast<size_t>(handle->bm->bmHeight); ++row)
    std::memmove(handle->bits + rowBytes * row, handle->bits + stride * row, rowBytes);
  handle->rowPad = 0;
}

void describePixels(WHANDLE *handle, BYTE *bits, int depth) {
  BITMAP &bm = *handle->bm;
  // Any depth other than 16 or 24 counts as one byte a pixel, and that count is stored in
  // bmPlanes.
  const int bytesPerPixel = depth == 16 ? 2 : depth == 24 ? 3 : 1;
  bm.bmBitsPixel = static_cast<WORD>(depth);
  bm.bmPlanes = static_cast<WORD>(bytesPerPixel);
  // No padding: width 7 at depth 24 gives 21.
  bm.bmWidthBytes = bm.bmWidth * depth / 8;
  bm.bmBits = bits;
  handle->bits = bits;
}

void syncColourTable(WHANDLE *handle) {
  auto *colours = reinterpret_cast<RGBQUAD *>(reinterpret_cast<BYTE *>(handle->bmih) + sizeof(BITMAPINFOHEADER));
  // Palette triples are red, green, blue, while RGBQUAD holds blue, green, red and a zero reserved
  // byte. All 256 entries are written into the table that follows the header.
  for (int i = 0; i < 256; ++i)
    colours[i] = RGBQUAD{handle->palette[3 * i + 2], handle->palette[3 * i + 1], handle->palette[3 * i], 0};
}

}  // namespace vrx
