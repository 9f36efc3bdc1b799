/*
 * Draws a bitmap resource of at most 256 colours into a dialog control. copyBitmapResource copies
 * the resource and checks its header, colour table and pixel rows against the resource size.
 * createPalette turns the colour table into a GDI palette, which VRXFitBitmapInto realizes on the
 * window before building a device bitmap from the pixels and copying or stretching it into the
 * control's client area.
 */
#include <vrx32.h>

#include <cstring>
#include <vector>

#include "program_exports.h"

namespace {

// A copy of a device-independent bitmap resource, checked so that its
// colour table and pixels lie inside the resource.
struct DibCopy {
  // The whole resource: the header first, then the colour table at biSize, then the pixel rows
  // after 4 bytes per colour.
  std::vector<unsigned char> bytes;
  int colors = 0;
  const BITMAPINFOHEADER *header() const { return reinterpret_cast<const BITMAPINFOHEADER *>(bytes.data()); }
  const RGBQUAD *table() const { return reinterpret_cast<const RGBQUAD *>(bytes.data() + header()->biSize); }
  const void *pixels() const { return bytes.data() + header()->biSize + 4 * colors; }
};

bool copyBitmapResource(int id, DibCopy &dib) {
  const HMODULE module = VRXGInstance;
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_BITMAP);
  if (found == nullptr) return false;
  const DWORD size = SizeofResource(module, found);
  const void *data = LockResource(LoadResource(module, found));
  if (data == nullptr || size < sizeof(BITMAPINFOHEADER)) return false;
  dib.bytes.assign(static_cast<const unsigned char *>(data), static_cast<const unsigned char *>(data) + size);
  const BITMAPINFOHEADER &header = *dib.header();
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size || header.biBitCount > 8) return false;
  // A zero biClrUsed means the full table for the bit depth: 8 bits give 256 colours, 4 bits give
  // 16.
  dib.colors = header.biClrUsed != 0 ? static_cast<int>(header.biClrUsed) : 1 << header.biBitCount;
  // A negative height marks rows stored top-down; only its size matters here.
  const long long width = header.biWidth, height = header.biHeight < 0 ? -1LL * header.biHeight : header.biHeight;
  // Rows are padded to whole 32-bit words: 10 pixels at 4 bits are 40 bits, (40+31)/32 = 2 words,
  // so 8 bytes.
  const long long stride = (width * header.biBitCount + 31) / 32 * 4;
  // Rejects a table over 256 entries, a non-positive width, and any header, table and rows that
  // together run past the resource's end; long long keeps the products from overflowing.
  return dib.colors <= 256 && width > 0 && header.biSize + 4LL * dib.colors + stride * height <= size;
}

HPALETTE createPalette(const DibCopy &dib) {
  std::vector<unsigned char> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * dib.colors);
  LOGPALETTE *palette = reinterpret_cast<LOGPALETTE *>(storage.data());
  // The version value that GDI logical palettes carry.
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(dib.colors);
  for (int entry = 0; entry < dib.colors; ++entry)
    palette->palPalEntry[entry] = {dib.table()[entry].rgbRed, dib.table()[entry].rgbGreen, dib.table()[entry].rgbBlue,
                                   0};
  return CreatePalette(palette);
}

}  // namespace

int VRXFitBitmapInto(HWND window, int control, int bitmap, int mode) {
  DibCopy dib;
  if (!copyBitmapResource(bitmap, dib)) return 0;
  const HDC windowDC = GetDC(window);
  VRXhDC = windowDC;
  const HPALETTE palette = createPalette(dib);
  // The palette is realized on the window's DC before CreateDIBitmap, so the table's colours are
  // matched against it.
  SelectPalette(windowDC, palette, FALSE);
  RealizePalette(windowDC);
  const HBITMAP picture = CreateDIBitmap(windowDC, dib.header(), CBM_INIT, dib.pixels(),
                                         reinterpret_cast<const BITMAPINFO *>(dib.bytes.data()), DIB_RGB_COLORS);
  const int width = dib.header()->biWidth;
  const int height = dib.header()->biHeight < 0 ? -dib.header()->biHeight : dib.header()->biHeight;
  // The device bitmap now holds the pixels, so the copied resource is no longer needed.
  dib.bytes.clear();

  const HWND box = GetDlgItem(window, control);
  const HDC boxDC = GetDC(box);
  VRXhDC = boxDC;
  SetStretchBltMode(boxDC, COLORONCOLOR);
  VRXhMemDC = CreateCompatibleDC(boxDC);
  RECT area{};
  GetClientRect(box, &area);
  const HGDIOBJ previous = SelectObject(VRXhMemDC, picture);
  int result = 0;
  // Mode 1 copies the picture unscaled from its top-left corner, clipped to the control; mode 2
  // stretches the whole picture over the control; any other mode draws nothing and returns 0.
  if (mode == 1)
    result = BitBlt(boxDC, 0, 0, area.right, area.bottom, VRXhMemDC, 0, 0, SRCCOPY);
  else if (mode == 2)
    result = StretchBlt(boxDC, 0, 0, area.right, area.bottom, VRXhMemDC, 0, 0, width, height, SRCCOPY);

  // The picture is deselected before the memory DC and the bitmap are deleted.
  SelectObject(VRXhMemDC, previous);
  ReleaseDC(box, boxDC);
  ReleaseDC(window, windowDC);
  DeleteDC(VRXhMemDC);
  DeleteObject(picture);
  DeleteObject(palette);
  return result;
}
