// Helpers over a handle's records shared by the handle, picture-file,
// conversion, quantization and processing modules.
#ifndef VRX32_IMAGE_WHANDLERECORD_H
#define VRX32_IMAGE_WHANDLERECORD_H

#include <vrx32/whandle.h>

#include <cstddef>

namespace vrx {

// The header is followed by room for 256 colours, so that 8-bit pictures
// can be drawn with their palette.
constexpr size_t whandleHeaderBytes = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

// VRXNewWhandle for a reader that writes every pixel of the stored rows
// itself: the pixels start undefined, the row padding zero.
WHANDLE *newWhandleToFill(int width, int height, int depth);
// Copies the stored rows in their stored order, each buffer with its own padding.
void copyStoredRows(const WHANDLE *source, WHANDLE *copy);
// A new unpadded block of the handle's rows, top row first; null when out of memory.
BYTE *topDownRows(const WHANDLE *handle);
// Closes up padded rows so the buffer holds width x height pixels back to back.
void unpadRows(WHANDLE *handle);
// Sets the BITMAP record to `depth` over `bits` (unpadded rows).
void describePixels(WHANDLE *handle, BYTE *bits, int depth);
// Copies the palette into the header's colour table.
void syncColourTable(WHANDLE *handle);

}  // namespace vrx

#endif
