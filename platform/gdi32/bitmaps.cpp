// Device-dependent bitmaps, DIB sections, and moving pixels between bitmaps
// and DIBs.
#include <algorithm>
#include <cstring>

#include "dib.h"

namespace winlayer::gdi {
namespace {

// Allocates a bitmap of width × height pixels once sizeAllowed accepts the size; otherwise it sets
// ERROR_INVALID_PARAMETER and returns null. The pixel count is computed in size_t so it cannot
// overflow int. CreateCompatibleBitmap and CreateDIBitmap pass 0 for both depth and bits per
// pixel, and GetDIBits then falls back to effectiveDepth.
Bitmap *newBitmap(int width, int height, int depth, int bitsPerPixel) {
  if (!sizeAllowed(width, height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto *bitmap = new Bitmap;
  bitmap->surface.width = width;
  bitmap->surface.height = height;
  bitmap->surface.depth = depth;
  bitmap->surface.pixels = PixelStore(static_cast<size_t>(width) * height);
  bitmap->bitsPerPixel = bitsPerPixel;
  registerObject(bitmap);
  return bitmap;
}

// Copies DIB rows [start, start + lines) into the bitmap's surface.
void dibToSurface(const DibLayout &layout, const uint8_t *bits, int start, int lines, Surface &surface) {
  // Columns beyond the narrower of the DIB and the surface are not copied.
  int width = std::min(layout.width, surface.width);
  for (int i = 0; i < lines; ++i) {
    int dibRow = layout.topDown ? start + i : layout.height - 1 - (start + i);
    if (dibRow < 0 || dibRow >= layout.height || dibRow >= surface.height) continue;
    readDibRow(layout, bits, dibRow, 0, width, surface.pixels.data() + static_cast<size_t>(dibRow) * surface.width);
  }
  // Only the rectangle that the copied rows could have reached is handed to reduceToDepth.
  reduceToDepth(surface, RECT{0, 0, width, std::min(layout.height, surface.height)});
}

// 4 and 8 bits share an 8-bit surface, and 24, 32 or any other count gets 32. So a 24-bit DIB
// section is held as 32-bit pixels.
int surfaceDepthFor(int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1: return 1;
    case 4:
    case 8: return 8;
    case 16: return 16;
    default: return 32;
  }
}

}  // namespace

// A DIB section's bytes can change through the pointer its creator was given, so they are copied
// into the surface before it is drawn on; attachBitmap calls this. Bitmaps without section bytes
// are left alone. The stored header is parsed with DIB_RGB_COLORS and no DC, which works because
// CreateDIBSection saved the table as RGB colours.
void syncSectionToSurface(Bitmap &bitmap) {
  if (bitmap.sectionBits.empty()) return;
  DibLayout layout;
  if (!parseDib(reinterpret_cast<const BITMAPINFO *>(bitmap.sectionInfo.data()), DIB_RGB_COLORS, nullptr, layout))
    return;
  dibToSurface(layout, bitmap.sectionBits.data(), 0, layout.height, bitmap.surface);
}

// Copies the surface back into the section bytes after drawing; SetDIBits and destroyDC call it.
// Surface rows are stepped by layout.width, which matches the surface because CreateDIBSection
// sized the surface from that same layout.
void syncSurfaceToSection(Bitmap &bitmap) {
  if (bitmap.sectionBits.empty()) return;
  DibLayout layout;
  if (!parseDib(reinterpret_cast<const BITMAPINFO *>(bitmap.sectionInfo.data()), DIB_RGB_COLORS, nullptr, layout))
    return;
  for (int row = 0; row < layout.height; ++row)
    writeDibRow(layout, bitmap.sectionBits.data(), row,
                bitmap.surface.pixels.data() + static_cast<size_t>(row) * layout.width);
}

}  // namespace winlayer::gdi

using namespace winlayer::gdi;

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void *bits) {
  // Planes must be 1 and the depth one of the six listed. Anything else fails with
  // ERROR_INVALID_PARAMETER before the lock is taken.
  bool validDepth = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
                    bitsPerPixel == 24 || bitsPerPixel == 32;
  if (planes != 1 || !validDepth) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GDI_LOCK;
  Bitmap *bitmap = newBitmap(width, height, surfaceDepthFor(bitsPerPixel), bitsPerPixel);
  // Without bits the new bitmap is returned blank. A null from newBitmap is returned as it is.
  if (!bitmap || !bits) return bitmap;
  // Device-dependent rows: top-down, padded to 16 bits.
  DibLayout layout;
  layout.width = width;
  layout.height = height;
  layout.topDown = true;
  layout.bitCount = static_cast<int>(bitsPerPixel);
  // Each row rounds up to a whole 16-bit word. Width 10 at 1 bit gives 2 bytes, width 17 gives 4,
  // and width 3 at 24 bits gives 10.
  layout.stride = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
  // 16-bit pixels are read as 5-5-5 and 32-bit ones as 8-8-8, with red in the highest field.
  if (bitsPerPixel == 16) layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x1F;
  if (bitsPerPixel == 32) layout.masks[0] = 0xFF0000, layout.masks[1] = 0xFF00, layout.masks[2] = 0xFF;
  // No colour table comes with these bits, so defaultColorTable fills in the layout's table.
  defaultColorTable(layout);
  dibToSurface(layout, static_cast<const uint8_t *>(bits), 0, height, bitmap->surface);
  return bitmap;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dcHandle, int width, int height) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(dcHandle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // A zero width or height gives a 1 × 1 monochrome bitmap, whatever the DC. Negative sizes go on
  // to newBitmap's size check.
  if (width == 0 || height == 0) return newBitmap(1, 1, 1, 1);
  // A memory DC makes bitmaps like the one it holds (monochrome until a
  // colour bitmap is selected); other DCs make screen bitmaps.
  if (dc->type == DeviceContext::Type::Memory && dc->bitmap)
    return newBitmap(width, height, dc->bitmap->surface.depth, dc->bitmap->bitsPerPixel);
  return newBitmap(width, height, 0, 0);
}

HBITMAP WINAPI CreateDIBitmap(HDC dcHandle, const BITMAPINFOHEADER *header, DWORD init, const void *bits,
                              const BITMAPINFO *info, UINT usage) {
  if (!header) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(dcHandle);
  // The sign of biHeight only sets the orientation. Negating in 64 bits keeps -2147483648 from
  // overflowing.
  int64_t height = header->biHeight < 0 ? -int64_t{header->biHeight} : header->biHeight;
  if (!sizeAllowed(header->biWidth, height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DibLayout layout;
  // Pixels are read only with CBM_INIT and non-null bits. A DIB that parseDib rejects fails before
  // any bitmap is made.
  bool initialise = (init & CBM_INIT) && bits;
  if (initialise && !parseDib(info, usage, dc, layout)) return nullptr;
  // The size comes from the header and the pixels from info's layout. dibToSurface copies only
  // where the two overlap.
  Bitmap *bitmap = newBitmap(header->biWidth, static_cast<int>(height), 0, 0);
  if (bitmap && initialise) dibToSurface(layout, static_cast<const uint8_t *>(bits), 0, layout.height, bitmap->surface);
  return bitmap;
}

HBITMAP WINAPI CreateDIBSection(HDC dcHandle, const BITMAPINFO *info, UINT usage, void **bits, HANDLE section, DWORD) {
  GDI_LOCK;
  // The pointer is cleared first, so every failure leaves it null. A file-mapping section fails
  // with ERROR_NOT_SUPPORTED.
  if (bits) *bits = nullptr;
  DibLayout layout;
  if (section || !parseDib(info, usage, dcFromHandle(dcHandle), layout)) {
    if (section) SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  Bitmap *bitmap = newBitmap(layout.width, layout.height, surfaceDepthFor(layout.bitCount), layout.bitCount);
  if (!bitmap) return nullptr;
  // The caller's bytes live here, zeroed and imageBytes long. The surface is a separate copy, kept
  // in step by syncSectionToSurface and syncSurfaceToSection.
  bitmap->sectionBits.assign(layout.imageBytes, 0);
  // Keep the header and colour table as RGB colours so later reads need no DC.
  bitmap->sectionInfo.assign(sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD) + 256 * sizeof(RGBQUAD), 0);
  BITMAPINFOHEADER copy = info->bmiHeader;
  copy.biSize = sizeof(BITMAPINFOHEADER);
  // biClrUsed records exactly the number of entries written below, so parsing this header again
  // reads no more than that.
  copy.biClrUsed = layout.bitCount <= 8 ? layout.colorCount : 0;
  std::memcpy(bitmap->sectionInfo.data(), &copy, sizeof copy);
  uint8_t *table = bitmap->sectionInfo.data() + sizeof copy;
  // As in a BITMAPINFO, BI_BITFIELDS masks sit between the header and the colour table.
  if (copy.biCompression == BI_BITFIELDS) {
    std::memcpy(table, layout.masks, sizeof layout.masks);
    table += sizeof layout.masks;
  }
  for (int i = 0; i < layout.colorCount; ++i) {
    // RGBQUAD stores blue first, so colour 0x00FF8000 becomes blue 0x00, green 0x80, red 0xFF.
    RGBQUAD quad{BYTE(layout.colors[i]), BYTE(layout.colors[i] >> 8), BYTE(layout.colors[i] >> 16), 0};
    std::memcpy(table + i * sizeof quad, &quad, sizeof quad);
  }
  if (bits) *bits = bitmap->sectionBits.data();
  return bitmap;
}

// Copies `lines` scan lines, starting at scan line `start`, into the bitmap and returns how many
// were copied. It returns 0 on failure or when start is at or past the DIB's height.
int WINAPI SetDIBits(HDC dcHandle, HBITMAP handle, UINT start, UINT lines, const void *bits, const BITMAPINFO *info,
                     UINT usage) {
  GDI_LOCK;
  auto *bitmap = static_cast<Bitmap *>(lookup(handle, Kind::Bitmap));
  DibLayout layout;
  if (!bitmap || !bits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!parseDib(info, usage, dcFromHandle(dcHandle), layout)) return 0;
  if (start >= static_cast<UINT>(layout.height)) return 0;
  int count = static_cast<int>(std::min<UINT>(lines, layout.height - start));
  // Scan lines count from the bottom of a bottom-up DIB; `bits` holds just those lines.
  DibLayout part = layout;
  part.height = count;
  for (int i = 0; i < count; ++i) {
    int imageRow = layout.topDown ? static_cast<int>(start) + i : layout.height - 1 - (static_cast<int>(start) + i);
    int partRow = part.topDown ? i : count - 1 - i;
    if (imageRow >= bitmap->surface.height) continue;
    int width = std::min(layout.width, bitmap->surface.width);
    readDibRow(part, static_cast<const uint8_t *>(bits), partRow, 0, width,
               bitmap->surface.pixels.data() + static_cast<size_t>(imageRow) * bitmap->surface.width);
  }
  // The whole surface goes to reduceToDepth, and a DIB section's bytes are refreshed so its
  // pointer sees the new lines.
  reduceToDepth(bitmap->surface, RECT{0, 0, bitmap->surface.width, bitmap->surface.height});
  syncSurfaceToSection(*bitmap);
  return count;
}

// The DC handle must be valid but is used for nothing else. With biBitCount 0 only the header is
// filled in. Otherwise the colour table and biSizeImage are filled in, and when bits is non-null
// the scan lines are copied out.
int WINAPI GetDIBits(HDC dcHandle, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  GDI_LOCK;
  auto *bitmap = static_cast<Bitmap *>(lookup(handle, Kind::Bitmap));
  if (!bitmap || !info || !dcFromHandle(dcHandle)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER &header = info->bmiHeader;
  const Surface &surface = bitmap->surface;
  if (header.biSize < sizeof(BITMAPINFOHEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (header.biBitCount == 0) {
    // Only the description is asked for.
    int depth = bitmap->bitsPerPixel ? bitmap->bitsPerPixel : effectiveDepth(surface);
    header.biWidth = surface.width;
    header.biHeight = surface.height;
    header.biPlanes = 1;
    // 24-bit bitmaps are described as 32-bit. Rows pad to 4 bytes, so width 10 at 32 bits makes
    // biSizeImage 40 × height.
    header.biBitCount = static_cast<WORD>(depth == 24 ? 32 : depth);
    header.biCompression = BI_RGB;
    header.biSizeImage =
        static_cast<DWORD>(((static_cast<size_t>(surface.width) * header.biBitCount + 31) / 32) * 4 * surface.height);
    return surface.height;
  }
  // Beyond the description, only RGB colour tables are written.
  if (usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  // Only 16 and 32 bits keep the caller's compression, so BI_BITFIELDS can be asked for there.
  // biClrUsed is cleared before the caller's header is parsed.
  header.biCompression = header.biBitCount == 16 || header.biBitCount == 32 ? header.biCompression : BI_RGB;
  header.biClrUsed = 0;
  DibLayout layout;
  if (!parseDib(info, DIB_RGB_COLORS, nullptr, layout)) return 0;
  defaultColorTable(layout);
  // The caller's bmiColors must hold colorCount entries.
  for (int i = 0; i < layout.colorCount; ++i)
    info->bmiColors[i] = RGBQUAD{BYTE(layout.colors[i]), BYTE(layout.colors[i] >> 8), BYTE(layout.colors[i] >> 16), 0};
  header.biSizeImage = static_cast<DWORD>(layout.imageBytes);
  // With no buffer, the call only sizes the image and returns its full height.
  if (!bits) return layout.height;
  if (start >= static_cast<UINT>(layout.height)) return 0;
  int count = static_cast<int>(std::min<UINT>(lines, layout.height - start));
  DibLayout part = layout;
  part.height = count;
  // The row is zeroed for each line, so columns past the bitmap's width and lines past its height
  // come out as 0.
  std::vector<uint32_t> row(layout.width, 0);
  for (int i = 0; i < count; ++i) {
    int imageRow = layout.topDown ? static_cast<int>(start) + i : layout.height - 1 - (static_cast<int>(start) + i);
    int partRow = part.topDown ? i : count - 1 - i;
    std::fill(row.begin(), row.end(), 0);
    if (imageRow < surface.height)
      std::copy_n(surface.pixels.data() + static_cast<size_t>(imageRow) * surface.width,
                  std::min(layout.width, surface.width), row.begin());
    writeDibRow(part, static_cast<uint8_t *>(bits), partRow, row.data());
  }
  return count;
}
