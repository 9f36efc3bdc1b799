// TIFF pictures through libtiff: RGB and palette images read into 16-bit
// handles; 1-bit, palette and RGB images written one row per strip.
#include <tiffio.h>
#include <unistd.h>
#include <vrx32/convert.h>
#include <vrx32/imagefiles.h>
#include <vrx32/report.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../Image/Pixelblock.h"
#include "../Image/Whandlerecord.h"
#include "Pack16.h"
#include "../Io/replace_file.h"
#include "PixelRows.h"

namespace {

constexpr char module[] = "Graphics/TIFF";
// No picture the reader takes needs more than 4 bytes a pixel; a wider
// scanline is refused before anything is sized from it.
constexpr tmsize_t blockBytesPerPixel = 4;

// libtiff's complaints as a message box over the active window.
void showMessage(const char *kind, const char *source, const char *format, va_list arguments) {
  char text[1024];
  const int head = std::snprintf(text, sizeof text, "%s", kind);
  std::vsnprintf(text + head, sizeof text - static_cast<size_t>(head) - 1, format, arguments);
  std::strcat(text, ".");
  MessageBoxA(GetActiveWindow(), text, source ? source : "LibTIFF Error", MB_OK | MB_ICONEXCLAMATION);
}
void warningHandler(const char *source, const char *format, va_list arguments) {
  showMessage("Warning: ", source, format, arguments);
}
void errorHandler(const char *source, const char *format, va_list arguments) {
  showMessage("Error: ", source, format, arguments);
}
void useOwnHandlers() {
  TIFFSetWarningHandler(warningHandler);
  TIFFSetErrorHandler(errorHandler);
}

struct Layout {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t samples = 1;
  uint16_t bits = 1;
  uint16_t photometric = 0xFFFF;  // none given
};

Layout readLayout(TIFF *tif) {
  Layout layout;
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &layout.height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &layout.bits);
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &layout.width);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &layout.photometric);
  return layout;
}

// The first pass only asks whether libtiff takes the file as a picture.
bool probe(const char *path) {
  FILE *file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  TIFF *tif = TIFFOpen(path, "r");
  if (tif == nullptr) return false;
  const Layout layout = readLayout(tif);
  TIFFClose(tif);
  return layout.photometric <= PHOTOMETRIC_PALETTE;
}

// The colour map into VRXIpalette: 16-bit maps scaled to 8 bits, maps whose
// values all fit a byte taken as they are.
void loadColourMap(TIFF *tif, int bits) {
  std::memset(VRXIpalette, 0, sizeof VRXIpalette);
  uint16_t *channels[3] = {};
  if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &channels[0], &channels[1], &channels[2])) return;
  const int entries = bits >= 8 ? 256 : 1 << bits;
  bool sixteenBits = false;
  for (const uint16_t *channel : channels)
    for (int i = 0; i < entries; ++i) sixteenBits = sixteenBits || channel[i] >= 256;
  for (int i = 0; i < entries; ++i)
    for (int c = 0; c < 3; ++c) {
      const unsigned value = channels[c][i];
      VRXIpalette[3 * i + c] = static_cast<BYTE>(sixteenBits ? value * 255 / 65535 : value);
    }
}

// RGB of 8-bit samples (3 or more a pixel) and palettes of 1, 2, 4 or 8 bits
// are what the conversions take.
bool usableLayout(const Layout &layout) {
  if (layout.photometric == PHOTOMETRIC_RGB) return layout.bits == 8 && layout.samples >= 3;
  return layout.samples == 1 && (layout.bits == 1 || layout.bits == 2 || layout.bits == 4 || layout.bits == 8);
}

// The scanlines packed into a new 16-bit handle, or null. Each is written
// straight into the handle's stored rows, which are bottom-up.
WHANDLE *readScanlines(TIFF *tif, const Layout &layout) {
  const tmsize_t scanline = TIFFScanlineSize(tif);
  if (!usableLayout(layout) || !vrx::filePictureFits(layout.width, layout.height) || scanline <= 0 ||
      scanline > blockBytesPerPixel * static_cast<tmsize_t>(layout.width))
    return nullptr;
  WHANDLE *handle = vrx::newWhandleToFill(static_cast<int>(layout.width), static_cast<int>(layout.height), 16);
  if (handle == nullptr) return nullptr;
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  std::vector<BYTE> row(static_cast<size_t>(scanline));
  WORD packed[256];
  for (int i = 0; i < 256; ++i) {
    const BYTE *entry = VRXIpalette + 3 * i;
    vrx::storePacked(reinterpret_cast<BYTE *>(&packed[i]), entry[0], entry[1], entry[2]);
  }
  const size_t width = layout.width;
  const int bits = layout.bits;
  for (uint32_t y = 0; y < layout.height; ++y) {
    if (TIFFReadScanline(tif, row.data(), y, 0) < 0) {
      VRXWarningex(module, 119, "VRXReadTIF", "An error occurs during saving a TIFF file",
                   static_cast<int>(GetLastError()));
      VRXDeleteWhandle(handle);
      return nullptr;
    }
    BYTE *out = handle->bits + stride * (layout.height - 1 - y);
    if (layout.photometric == PHOTOMETRIC_RGB && layout.samples == 3) {
      vrx::pixelRowKernels().packRgb(row.data(), out, width);
    } else if (layout.photometric == PHOTOMETRIC_RGB) {
      vrx::packRgbRow(row.data(), width, layout.samples, out);
    } else {
      for (size_t x = 0; x < width; ++x) {
        const size_t bit = x * static_cast<size_t>(bits);
        const int index = (row[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1 << bits) - 1);
        std::memcpy(out + 2 * x, &packed[index], 2);
      }
    }
  }
  return handle;
}

}  // namespace

WHANDLE *VRXReadTIF(const char *path) {
  useOwnHandlers();
  if (!probe(path)) return nullptr;
  TIFF *tif = TIFFOpen(path, "r");
  if (tif == nullptr) return nullptr;
  const Layout layout = readLayout(tif);
  if (layout.photometric != PHOTOMETRIC_RGB && layout.photometric != PHOTOMETRIC_PALETTE) {
    VRXWarningex(module, 77, "VRXReadTIF", "Bad photometric in ; can only handle RGB and Palette images.",
                 static_cast<int>(GetLastError()));
    TIFFClose(tif);
    return nullptr;
  }
  if (layout.photometric == PHOTOMETRIC_PALETTE) loadColourMap(tif, layout.bits);
  WHANDLE *handle = readScanlines(tif, layout);
  TIFFClose(tif);
  if (handle != nullptr) VRXBitmapToDC(handle);
  return handle;
}

namespace {

void setColourMap(TIFF *tif, const BYTE *palette) {
  std::vector<uint16_t> channels(3 * 256);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      channels[static_cast<size_t>(c * 256 + i)] = static_cast<uint16_t>(palette[3 * i + c] * 65535 / 255);
  TIFFSetField(tif, TIFFTAG_COLORMAP, channels.data(), channels.data() + 256, channels.data() + 512);
}

// Image row y (from the top) as the file wants it: 1-bit rows as they are,
// 4-bit indexes widened to bytes, 24-bit pixels in red, green, blue order.
void fileRow(const WHANDLE *handle, int y, std::vector<BYTE> &out) {
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  const BYTE *row = handle->bits + stride * static_cast<size_t>(handle->bm->bmHeight - 1 - y);
  const size_t rowBytes = static_cast<size_t>(handle->bm->bmWidthBytes);
  switch (handle->bm->bmBitsPixel) {
    case 24: {
      const size_t pixels = std::min(out.size(), rowBytes) / 3;
      std::memcpy(out.data(), row, 3 * pixels);
      vrx::pixelRowKernels().swapRedBlue(out.data(), pixels);
      break;
    }
    case 4:
      for (size_t x = 0; x < out.size() && x / 2 < rowBytes; ++x)
        out[x] = (x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4;
      break;
    default:
      std::memset(out.data(), 0, out.size());
      std::memcpy(out.data(), row, out.size() < rowBytes ? out.size() : rowBytes);
      break;
  }
}

}  // namespace

int VRXWriteTIF(const char *path, WHANDLE *handle, int compression) {
  useOwnHandlers();
  if (handle == nullptr) return -4;
  vrx::io::Replacement replacement(path);
  // The codec closes the descriptor it is given; the replacement keeps its own.
  const int descriptor = replacement.error() == 0 ? dup(replacement.descriptor()) : -1;
  TIFF *tif = descriptor >= 0 ? TIFFFdOpen(descriptor, path, "w") : nullptr;
  if (tif == nullptr) {
    if (descriptor >= 0) close(descriptor);
    return -4;
  }
  // A 16-bit handle is written, and left, at 24 bits.
  if (handle->bm->bmBitsPixel == 16) VRXAjustPalette24(handle);
  const int depth = handle->bm->bmBitsPixel;
  const int width = handle->bm->bmWidth;
  const int height = handle->bm->bmHeight;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  uint16_t photometric = PHOTOMETRIC_MINISBLACK;
  if (depth == 1) {
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  } else if (depth <= 8) {
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    setColourMap(tif, handle->palette);
    photometric = PHOTOMETRIC_PALETTE;
  } else {
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    photometric = PHOTOMETRIC_RGB;
  }
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  if (compression == COMPRESSION_JPEG) {
    TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 75);
    TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RAW);
  }
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
  const tmsize_t scanline = TIFFScanlineSize(tif);
  std::vector<BYTE> row(static_cast<size_t>(scanline > 0 ? scanline : 1));
  bool written = true;
  for (int y = 0; y < height && scanline > 0 && written; ++y) {
    fileRow(handle, y, row);
    written = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) >= 0;
  }
  written = TIFFFlush(tif) == 1 && written;
  TIFFClose(tif);
  return written && replacement.commit(false) == 0 ? 0 : -4;
}
