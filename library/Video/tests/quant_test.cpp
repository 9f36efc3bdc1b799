/*
 * Runs both quantizers, VRXQuantizeWu and the median cut behind VRXQuantizeFloyd, through their
 * public calls. The tests cover: error limits on a smooth photograph-like picture, exact palettes
 * and indices on tiny pictures, requests above 256 colours, refusal of 8-bit and null handles, an
 * unknown method, and the index range under dithering. Pixels are stored B, G, R while palette
 * entries run R, G, B, so comparisons reverse one of the two.
 */
#include <vrx32.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "reports.h"

namespace {

using imagetests::pixelBlock;

class Quantize : public ::testing::Test {
 protected:
  void TearDown() override {
    while (VRXFindLastWhandle() != &VRXfirstinit) VRXDeleteWhandle(VRXFindLastWhandle());
  }
};

// A smooth, photograph-like 24-bit picture (bytes B, G, R), top row first.
std::string photograph(int width, int height) {
  std::string rows(size_t(width) * height * 3, '\0');
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double u = double(x) / width, v = double(y) / height;
      char *p = &rows[(size_t(y) * width + x) * 3];
      p[0] = static_cast<char>(int(127.5 + 127.5 * std::sin(6.0 * u + 2.0 * v)));
      p[1] = static_cast<char>(int(255.0 * u * v));
      p[2] = static_cast<char>(int(127.5 + 127.5 * std::cos(5.0 * v - 3.0 * u * u)));
    }
  return rows;
}

WHANDLE *handleOf(const std::string &rows, int width, int height) {
  return VRXNewWhandle(width, height, 24, pixelBlock(rows));
}

// Mean absolute error per channel between the stored 24-bit pixels and the quantized picture.
double meanError(const std::string &stored, const WHANDLE *handle) {
  const size_t pixels = stored.size() / 3;
  double total = 0;
  for (size_t k = 0; k < pixels; ++k) {
    // Each index byte selects a three-byte palette entry; entry[2 - c] pairs the entry's R, G, B
    // with stored byte c.
    const BYTE *entry = handle->palette + 3 * handle->bits[k];
    for (int c = 0; c < 3; ++c) total += std::abs(int(BYTE(stored[3 * k + c])) - int(entry[2 - c]));
  }
  return total / (pixels * 3.0);
}

std::string storedPixels(const WHANDLE *handle) {
  // This is read before quantizing, as width * height * 3 bytes, so it matches the pixels only
  // when rows carry no padding.
  return std::string(reinterpret_cast<const char *>(handle->bits),
                     size_t(handle->bm->bmWidth) * handle->bm->bmHeight * 3);
}

}  // namespace

TEST_F(Quantize, BothQuantizersKeepAPhotographClose) {
  const int width = 128, height = 96;  // width a multiple of 4: stored rows are unpadded
  for (int method = 1; method <= 3; ++method) {
    WHANDLE *handle = handleOf(photograph(width, height), width, height);
    const std::string before = storedPixels(handle);
    VRXQuantize(handle, 256, method);
    SCOPED_TRACE("method " + std::to_string(method));
    // Afterwards the handle is 8-bit, with one byte per pixel in each row.
    ASSERT_EQ(handle->bm->bmBitsPixel, 8);
    EXPECT_EQ(handle->bm->bmWidthBytes, width);
    EXPECT_EQ(handle->bm->bmPlanes, 1);
    // A common quantizer reaches about 5.5 without and 6.8 with dithering on this picture.
    const double limit[] = {0, 6.0, 7.5, 9.5};
    // The limit is indexed by method, and slot 0 is unused: methods 1, 2 and 3 must stay below
    // 6.0, 7.5 and 9.5.
    EXPECT_LT(meanError(before, handle), limit[method]);
  }
}

TEST_F(Quantize, WuStopsWhenThePictureHasFewerColoursThanAsked) {
  imagetests::ConsoleReports console;
  // Three colours in distinct lattice cells (B, G, R).
  const std::string rows("\x10\x20\x30\x10\x20\x30\xC8\x00\x00\x00\xFF\x80", 12);
  // Pixels 0 and 1 share a colour, so the four pixels carry three colours.
  WHANDLE *handle = handleOf(rows, 4, 1);
  // Asked for 256 colours from three, Wu returns 0 and logs the report checked on the next line.
  EXPECT_EQ(VRXQuantizeWu(handle, 256), 0);
  EXPECT_TRUE(console.saw("Video/Quant", 432, "VRXQuantize24To8", "Not enough boxes"));
  std::set<std::string> colours;
  for (int k = 0; k < 256; ++k) colours.insert(std::string(reinterpret_cast<char *>(handle->palette + 3 * k), 3));
  // Across all 256 entries, the only values are the three colours in R, G, B order plus black.
  EXPECT_EQ(colours, (std::set<std::string>{std::string("\x30\x20\x10", 3), std::string("\x00\x00\xC8", 3),
                                            std::string("\x80\xFF\x00", 3), std::string(3, '\0')}));
  EXPECT_EQ(handle->bits[0], handle->bits[1]);
  for (int k = 0; k < 4; ++k) {
    const BYTE *entry = handle->palette + 3 * handle->bits[k];
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(entry), 3),
              std::string({rows[3 * k + 2], rows[3 * k + 1], rows[3 * k]}));
  }
  // VRXIpalette ends up equal to the handle's palette.
  EXPECT_EQ(std::memcmp(VRXIpalette, handle->palette, 768), 0);
}

TEST_F(Quantize, MedianCutOfOneColourGivesOneBoxAtTheCellCorner) {
  const std::string rows = [] {
    std::string r;
    for (int i = 0; i < 6; ++i) r += std::string("\x13\x2D\xEE", 3);
    return r;
  }();
  for (int dither = 0; dither <= 1; ++dither) {
    WHANDLE *handle = handleOf(rows, 3, 2);
    EXPECT_EQ(VRXQuantizeFloyd(handle, 256, dither), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(handle->bits), 6), std::string(6, '\0'));
    // Each channel drops to the lowest value of its 5-bit cell: R 0xEE (238) gives 29 * 8 = 232 =
    // 0xE8, G 0x2D (45) gives 40 = 0x28, and B 0x13 (19) gives 16 = 0x10. The second entry is all
    // zero.
    EXPECT_EQ(std::string(reinterpret_cast<char *>(handle->palette), 6), std::string("\xE8\x28\x10\0\0\0", 6));
  }
}

TEST_F(Quantize, RequestsAboveTheLimitAndEightBitHandles) {
  const std::string rows = photograph(64, 32);
  WHANDLE *asked300 = handleOf(rows, 64, 32);
  WHANDLE *asked256 = handleOf(rows, 64, 32);
  EXPECT_EQ(VRXQuantizeFloyd(asked300, 300, 1), 0);
  EXPECT_EQ(VRXQuantizeFloyd(asked256, 256, 1), 0);
  // A request for 300 colours is treated as 256: the indices and palette match byte for byte.
  EXPECT_EQ(std::memcmp(asked300->bits, asked256->bits, 64 * 32), 0);
  EXPECT_EQ(std::memcmp(asked300->palette, asked256->palette, 768), 0);

  BYTE *before = asked256->bits;
  VRXQuantize(asked256, 16, 1);
  // VRXQuantize leaves an 8-bit handle in place, and both direct calls return 1 for it, just as
  // they do for a null handle.
  EXPECT_EQ(asked256->bits, before);
  EXPECT_EQ(VRXQuantizeWu(asked256, 16), 1);
  EXPECT_EQ(VRXQuantizeFloyd(asked256, 16, 1), 1);
  EXPECT_EQ(VRXQuantizeWu(nullptr, 16), 1);
  EXPECT_EQ(VRXQuantizeFloyd(nullptr, 16, 0), 1);
}

TEST_F(Quantize, UnknownMethodLeavesATrueColourHandleAsItIs) {
  WHANDLE *handle = handleOf(photograph(8, 4), 8, 4);
  VRXQuantize(handle, 256, 7);
  // Method 7 changes nothing: the handle stays 24-bit, with 8 pixels of 3 bytes per row.
  EXPECT_EQ(handle->bm->bmBitsPixel, 24);
  EXPECT_EQ(handle->bm->bmWidthBytes, 24);
}

TEST_F(Quantize, DitheringOnlyWritesIndicesOfThePalette) {
  // Saturated corners push the diffused error below 0 and above 255.
  std::string rows;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) rows += ((x + y) % 3 == 0) ? std::string("\xFF\xFF\xFF", 3) : std::string(3, '\0');
  // The first pixel is made red (B, G, R bytes 0, 0, 0xFF), adding a third colour to the black and
  // white pattern.
  rows.replace(0, 3, std::string("\x00\x00\xFF", 3));
  for (int colours : {2, 3, 4}) {
    WHANDLE *handle = handleOf(rows, 16, 16);
    EXPECT_EQ(VRXQuantizeFloyd(handle, colours, 1), 0);
    // Only the first 256 index bytes are checked, which with 16 pixels per row and no padding is
    // the whole picture.
    for (int k = 0; k < 256; ++k) EXPECT_LT(handle->bits[k], colours) << "pixel " << k;
  }
}
