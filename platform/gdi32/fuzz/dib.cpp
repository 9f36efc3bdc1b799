// Draws DIBs with arbitrary headers and colour tables through StretchDIBits,
// CreateDIBitmap and DrawDib: every header must be refused or drawn without
// reading past the pixels it describes.
#include <vfw.h>
#include <windows.h>
#include <winlayer/surface.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The largest header the GDI accepts (1024 bytes), its masks and a full colour table.
constexpr size_t kInfoBytes = 1024 + 3 * sizeof(DWORD) + 256 * sizeof(RGBQUAD);

// Bytes of pixels the header asks for: 0 for a picture too large to feed,
// a token buffer for sizes the GDI must refuse before reading any pixel.
size_t pixelBytes(const BITMAPINFOHEADER &header) {
  int64_t width = header.biWidth, height = header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
  if (width <= 0 || height <= 0) return 64;
  if (width > 65536 || height > 65536) return 0;
  int64_t bytes = ((width * header.biBitCount + 31) / 32) * 4 * height;
  return bytes > 0 && bytes <= (int64_t{1} << 18) ? static_cast<size_t>(bytes) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < sizeof(BITMAPINFOHEADER) + 8) return 0;
  std::vector<uint8_t> info(kInfoBytes, 0);
  std::memcpy(info.data(), data, std::min(size, kInfoBytes));
  BITMAPINFOHEADER header;
  std::memcpy(&header, info.data(), sizeof header);
  size_t needed = pixelBytes(header);
  if (needed == 0) return 0;
  std::vector<uint8_t> bits(needed, 0);
  if (size > kInfoBytes) std::memcpy(bits.data(), data + kInfoBytes, std::min(size - kInfoBytes, needed));
  const auto *bitmapInfo = reinterpret_cast<const BITMAPINFO *>(info.data());

  static winlayer::gdi::Surface *surface = winlayer::gdi::createSurface(64, 48);
  HDC dc = winlayer::gdi::createSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 64, 48});
  int x = data[4] % 80 - 8, y = data[5] % 60 - 6;
  StretchDIBits(dc, x, y, 40, -30, 1, 1, 20, 20, bits.data(), bitmapInfo, data[6] & 1, SRCCOPY);
  if (HBITMAP bitmap = CreateDIBitmap(dc, &header, CBM_INIT, bits.data(), bitmapInfo, DIB_RGB_COLORS))
    DeleteObject(bitmap);
  HDRAWDIB drawDib = DrawDibOpen();
  DrawDibDraw(drawDib, dc, 0, 0, -1, -1, reinterpret_cast<LPBITMAPINFOHEADER>(info.data()), bits.data(), 0, 0, -1, -1,
              0);
  DrawDibClose(drawDib);
  winlayer::gdi::releaseSurfaceDC(dc);
  return 0;
}
