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
  WORD systemId = 0;             // the IDC_/IDI_ number of the layer's own pictures
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down
};

// Little-endian fields of icon and cursor files.
inline uint32_t read16(const uint8_t *p) { return p[0] | (p[1] << 8); }
inline uint32_t read32(const uint8_t *p) { return read16(p) | (read16(p + 2) << 16); }

// The icon behind a handle, or null when the handle is not a live icon.
const Icon *iconOf(HICON icon);
// Decodes one device-independent image (a cursor resource's starts with its
// hot spot); null when the image is malformed.
std::unique_ptr<Icon> decodeImage(const uint8_t *data, size_t size, bool cursor);
// Makes a decoded icon a live handle.
HICON keep(std::unique_ptr<Icon> icon);
// A copy of `source` at another size (the same size when either is 0 or less).
std::unique_ptr<Icon> scaled(const Icon &source, int width, int height);
// A device bitmap of a packed DIB: its header, colour table and the pixel rows
// `bitsAt` bytes from its start (0: right after the colour table); null with
// ERROR_INVALID_DATA when the header, the offset and the size disagree.
HBITMAP bitmapFromDib(const uint8_t *dib, size_t size, size_t bitsAt);
// The layer's picture of a system icon (IDI_HAND, IDI_QUESTION,
// IDI_EXCLAMATION, IDI_ASTERISK), 32 x 32, kept for the process; null for
// other ids.
const Icon *systemIcon(WORD id);
// LoadImageA's LR_LOADFROMFILE: a .bmp, .ico or .cur (or .ani) file.
HANDLE loadImageFile(LPCSTR path, UINT type, int width, int height);

}  // namespace winlayer::user32

#endif
