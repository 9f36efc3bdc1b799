// Raw pixel conversions between depths. Each takes an unpadded block of
// width x height pixels, consumes it and returns the converted block: the
// two 24-to-16 packings work in place and shrink the block, the others
// build a new block with one spare row.
#include <vrx32/convert.h>
#include <vrx32/report.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "../Image/Pixelblock.h"
#include "PixelRows.h"

namespace {

constexpr char module[] = "Graphics/UTILS";
constexpr char performing[] = "Performing conversion";
constexpr char nullBlock[] = "You've attempted to convert a NULL pointer.";
constexpr char badSize[] = "Bad bitmap size";

struct Reports {
  const char *name;
  int warningLine;
  const char *nullName;
  int nullLine;
};

int lastError() { return static_cast<int>(GetLastError()); }

// Announces the conversion, ends the program on a null block and checks that
// the block holds `inputBytes` for the pixel count; the pixel count, or -1.
int64_t begin(const Reports &reports, BYTE *block, int width, int height, int64_t inputBytesPerPixel16ths) {
  VRXWarningex(module, reports.warningLine, reports.name, performing, lastError());
  if (block == nullptr) VRXErrorex(module, reports.nullLine, reports.nullName, nullBlock, lastError());
  const int64_t pixels = vrx::checkedPixelBytes(width, height, 3) < 0 ? -1 : int64_t(width) * height;
  if (pixels < 0 || GlobalSize(block) < static_cast<SIZE_T>(pixels * inputBytesPerPixel16ths / 16)) {
    VRXWarningex(module, reports.nullLine, reports.nullName, badSize, lastError());
    return -1;
  }
  return pixels;
}

inline WORD packEntry(const BYTE *rgb) {
  return static_cast<WORD>(((rgb[0] & 0xF8) << 7) | ((rgb[1] & 0xF8) << 2) | (rgb[2] >> 3));
}

std::array<WORD, 256> packedPalette(const BYTE *palette, int entries) {
  std::array<WORD, 256> packed{};
  for (int i = 0; i < entries; ++i) packed[i] = packEntry(palette + 3 * i);
  return packed;
}

inline void storeWord(BYTE *at, unsigned word) {
  at[0] = static_cast<BYTE>(word);
  at[1] = static_cast<BYTE>(word >> 8);
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words are stored little-endian");

// The eight words of a byte of one-bit pixels, the high bit first.
constexpr std::array<std::array<BYTE, 16>, 256> eightPixelsOfEachByte() {
  std::array<std::array<BYTE, 16>, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte)
    for (unsigned bit = 0; bit < 16; ++bit) table[byte][bit] = (byte << (bit / 2)) & 0x80 ? 0xFF : 0;
  return table;
}

// A 16-bit result block with its spare row, zero from pixel `converted` on:
// the conversion writes the pixels before it.
BYTE *newWordBlock(int64_t pixels, int width, int64_t converted) {
  const int64_t bytes = (pixels + width) * 2;
  BYTE *block = vrx::allocatePixels(bytes, false);
  if (block != nullptr) std::memset(block + converted * 2, 0, static_cast<size_t>(bytes - converted * 2));
  return block;
}

BYTE *shrinkTo(BYTE *block, int64_t bytes) {
  HGLOBAL moved = GlobalReAlloc(block, static_cast<SIZE_T>(bytes ? bytes : 1), GMEM_MOVEABLE);
  return moved ? static_cast<BYTE *>(moved) : block;
}

}  // namespace

BYTE *VRXConvertBitmap24To16(BYTE *block, int width, int height) {
  const int64_t pixels = begin({"VRXConvertBitmap24To16", 75, "VRXConvertBitmap24to16", 93}, block, width, height, 48);
  if (pixels < 0) return nullptr;
  vrx::pixelRowKernels().packBgr(block, block, static_cast<size_t>(pixels));
  return shrinkTo(block, pixels * 2);
}

BYTE *VRXConvertBitmapABGRTo16(BYTE *block, int width, int height) {
  const int64_t pixels =
      begin({"VRXConvertBitmapABGRTo16", 120, "VRXConvertBitmapAGBRto16", 136}, block, width, height, 48);
  if (pixels < 0) return nullptr;
  // Pixel k sits one byte late; a block without the byte after the last
  // pixel gives that pixel no blue rather than reading past the block.
  const bool hasTrailingByte = GlobalSize(block) > static_cast<SIZE_T>(pixels * 3);
  const int64_t whole = hasTrailingByte ? pixels : pixels - 1;
  vrx::pixelRowKernels().packRgb(block + 1, block, static_cast<size_t>(whole));
  if (whole < pixels) {
    const BYTE *from = block + 3 * whole + 1;
    const BYTE rgb[3] = {from[0], from[1], 0};
    storeWord(block + 2 * whole, packEntry(rgb));
  }
  return shrinkTo(block, pixels * 2);
}

BYTE *VRXSwapRB24(BYTE *block, int width, int height) {
  const int64_t pixels = begin({"VRXSwapRB24", 163, "VRXSwapRB24", 175}, block, width, height, 48);
  if (pixels < 0) return nullptr;
  vrx::pixelRowKernels().swapRedBlue(block, static_cast<size_t>(pixels));
  return block;
}

BYTE *VRXConvertBitmap16To24(BYTE *block, int width, int height) {
  const int64_t pixels =
      begin({"VRXConvertBitmap16To24", 205, "VRXConvertBitmap16to24", 233}, block, width, height, 32);
  if (pixels < 0) return nullptr;
  BYTE *result = vrx::allocatePixels((pixels + width) * 3, false);
  if (result == nullptr) return nullptr;
  vrx::pixelRowKernels().unpackBgr(block, result, static_cast<size_t>(pixels));
  std::memset(result + pixels * 3, 0, size_t(width) * 3);
  vrx::releasePixels(block);
  return result;
}

BYTE *VRXConvertBitmap1To16(BYTE *block, int width, int height) {
  const int64_t pixels = begin({"VRXConvertBitmap1To16", 263, "VRXConvertBitmap1to16", 283}, block, width, height, 2);
  if (pixels < 0) return nullptr;
  BYTE *result = newWordBlock(pixels, width, pixels / 8 * 8);
  if (result == nullptr) return nullptr;
  static constexpr auto eightPixels = eightPixelsOfEachByte();
  for (int64_t k = 0; k < pixels / 8; ++k) std::memcpy(result + 16 * k, eightPixels[block[k]].data(), 16);
  vrx::releasePixels(block);
  return result;
}

BYTE *VRXConvertBitmap4To16(BYTE *block, int width, int height, BYTE *palette) {
  const int64_t pixels = begin({"VRXConvertBitmap4To16", 311, "VRXConvertBitmap4to16", 337}, block, width, height, 8);
  if (pixels < 0) return nullptr;
  const auto packed = packedPalette(palette, 16);
  BYTE *result = newWordBlock(pixels, width, pixels / 2 * 2);
  if (result == nullptr) return nullptr;
  vrx::pixelRowKernels().lookupNibbleWords(block, packed.data(), result, static_cast<size_t>(pixels / 2));
  vrx::releasePixels(block);
  return result;
}

BYTE *VRXConvertBitmap8To16(BYTE *block, int width, int height, BYTE *palette) {
  const int64_t pixels = begin({"VRXConvertBitmap8To16", 367, "VRXConvertBitmap8to16", 385}, block, width, height, 16);
  if (pixels < 0) return nullptr;
  const auto packed = packedPalette(palette, 256);
  BYTE *result = newWordBlock(pixels, width, pixels);
  if (result == nullptr) return nullptr;
  vrx::pixelRowKernels().lookupWords(block, packed.data(), result, static_cast<size_t>(pixels));
  vrx::releasePixels(block);
  return result;
}

BYTE *VRXConvertBitmap24To16GREY(BYTE *block, int width, int height, BYTE *palette) {
  const int64_t pixels =
      begin({"VRXConvertBitmap24To16GREY", 413, "VRXConvertBitmap24to16GREY", 436}, block, width, height, 48);
  if (pixels < 0) return nullptr;
  for (int i = 0; i < 256; ++i) std::memset(palette + 3 * i, i, 3);
  BYTE *result = newWordBlock(pixels, width, pixels);
  if (result == nullptr) return nullptr;
  vrx::pixelRowKernels().packGrey(block, result, static_cast<size_t>(pixels));
  vrx::releasePixels(block);
  return result;
}
