/*
 * Exercises the library's pixel operations on one-row handles (brightness, contrast, smoothing and
 * the three-channel histogram), plus the colour-space formulas. Each fixture test builds its input
 * through `row` and compares the raw handle bytes afterwards. Packed 16-bit inputs are spelled
 * with `words`. TearDown returns the screen to 1024 x 768 x 24 and removes every handle the test
 * made.
 */
#include <vrx32.h>
#include <winlayer/screen.h>

#include <gtest/gtest.h>

#include <string>

#include "reports.h"

namespace {

using imagetests::pixelBlock;

class Processing : public ::testing::Test {
 protected:
  void TearDown() override {
    // Handles are deleted from the last one back to VRXfirstinit, so no handle from one test is
    // left for the next.
    winlayer::screen::configure(1024, 768, 24);
    while (VRXFindLastWhandle() != &VRXfirstinit) VRXDeleteWhandle(VRXFindLastWhandle());
  }
  // A one-row handle; the screen depth is set first, as the operations read it.
  static WHANDLE *row(int screen, int depth, const std::string &pixels) {
    winlayer::screen::configure(1024, 768, screen);
    // Width comes from the byte count: six bytes at depth 16 make three pixels.
    const int width = static_cast<int>(pixels.size()) / (depth / 8);
    return VRXNewWhandle(width, 1, depth, pixelBlock(pixels));
  }
  static std::string bytes(const WHANDLE *handle, size_t count) {
    return std::string(reinterpret_cast<const char *>(handle->bits), count);
  }
};

std::string words(std::initializer_list<unsigned> values) {
  std::string out;
  // Each value becomes a little-endian 16-bit word, low byte first: 0x4210 gives 0x10 and then
  // 0x42.
  for (unsigned v : values) out += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  return out;
}

}  // namespace

TEST_F(Processing, BrightnessOnSixteenAnd24BitScreens) {
  WHANDLE *unchanged = row(16, 16, words({0xFFFF, 0x8001, 0x4210}));
  VRXDPBrightness(unchanged, 0);
  EXPECT_EQ(bytes(unchanged, 6), words({0xFFFF, 0x8001, 0x4210}));

  WHANDLE *words16 = row(16, 16, words({0x7FFF, 0x0000, 0x4210}));
  // +10 raises every 5-bit field by one, turning 0x4210 (16, 16, 16) into 0x4631 (17, 17, 17).
  // Fields already at 31 stay there.
  VRXDPBrightness(words16, 10);
  EXPECT_EQ(bytes(words16, 6), words({0x7FFF, 0x0421, 0x4631}));
  VRXDPBrightness(words16, -300);
  EXPECT_EQ(bytes(words16, 6), words({0, 0, 0}));

  WHANDLE *bytes24 = row(24, 24, std::string("\x00\x80\xFA", 3));
  VRXDPBrightness(bytes24, 10);
  // Each byte rises by 10, and 0xFA clamps at 0xFF.
  EXPECT_EQ(bytes(bytes24, 3), "\x0A\x8A\xFF");

  WHANDLE *onEightBitScreen = row(8, 24, std::string("\x00\x80\xFA", 3));
  // A 24-bit handle on an 8-bit screen gives 0 and keeps its bytes, and a null handle also gives
  // 0.
  EXPECT_EQ(VRXDPBrightness(onEightBitScreen, 10), 0);
  EXPECT_EQ(bytes(onEightBitScreen, 3), std::string("\x00\x80\xFA", 3));
  EXPECT_EQ(VRXDPBrightness(nullptr, 10), 0);
}

TEST_F(Processing, ContrastScalesOnSixteenBitsAndShiftsOn24) {
  const struct {
    float factor;
    unsigned expected;
  } cases[] = {{150, 0x7C00 | (0x14 << 5) | 0x1F},
               {75, 0x4000 | (0x0A << 5) | 0x10},
               {-75, 0x4000 | (0x0A << 5) | 0x10},
               {-150, 0x2000 | (0x05 << 5) | 0x08}};
  // The input fields are 16, 10 and 16 (red, green, blue). 150 doubles them, with 32 clamped to
  // 31; 75 and -75 leave them as they are; -150 halves them.
  for (const auto &c : cases) {
    WHANDLE *handle = row(16, 16, words({0x4000 | (0x0A << 5) | 0x10}));
    VRXDPContrast(handle, c.factor);
    EXPECT_EQ(bytes(handle, 2), words({c.expected})) << c.factor;
  }
  WHANDLE *shifted = row(24, 24, std::string("\x00\x80\xFA", 3));
  VRXDPContrast(shifted, 10.5f);
  EXPECT_EQ(bytes(shifted, 3), "\x0A\x8A\xFF");
  // 10.5 acts as +10. Then -20 clamps 0x0A to 0, takes 0x8A to 0x76, and takes 0xFF to 0xEB.
  VRXDPContrast(shifted, -20);
  EXPECT_EQ(bytes(shifted, 3), std::string("\x00\x76\xEB", 3));
}

TEST_F(Processing, SmoothingAveragesNeighboursAlongThePixelStream) {
  WHANDLE *grey = row(24, 24, std::string(6, '\0') + "\xFF\xFF\xFF" + std::string(6, '\0'));
  VRXDPSmoothing(grey);
  // The lit pixel keeps half its value, 0x7F, and each neighbour gets a quarter, 0x3F; the end
  // pixels stay 0.
  EXPECT_EQ(bytes(grey, 15), std::string("\0\0\0\x3F\x3F\x3F\x7F\x7F\x7F\x3F\x3F\x3F\0\0\0", 15));

  WHANDLE *packed = row(16, 16, words({0, 0x7FFF, 0}));
  VRXDPSmoothing(packed);
  EXPECT_EQ(bytes(packed, 6), words({0, 0x3DEF, 0}));  // 496 / 4 = 124 = 0x7C: top five bits 01111
}

TEST_F(Processing, HistogramsCountSmoothAndEqualize) {
  // Red 0, 64, 128, 192 (third bytes); green 7 throughout; blue 255.
  WHANDLE *handle = row(24, 24, std::string("\xFF\x07\x00\xFF\x07\x40\xFF\x07\x80\xFF\x07\xC0", 12));
  DWORD *histogram = VRXDPNewHistogram();
  // Red bins are 0..255, green 256..511 and blue 512..767, and red is read from each pixel's third
  // byte.
  ASSERT_EQ(VRXDPCalculateHistogram(handle, histogram), histogram);
  EXPECT_EQ(histogram[0], 1u);
  EXPECT_EQ(histogram[192], 1u);
  EXPECT_EQ(histogram[256 + 7], 4u);
  EXPECT_EQ(histogram[512 + 255], 4u);

  // With 0 as the sixth argument the pixels are left as they were.
  VRXDPHistogramEqualization(handle, 255, 100, 100, 100, 0, histogram);
  EXPECT_EQ(bytes(handle, 12), std::string("\xFF\x07\x00\xFF\x07\x40\xFF\x07\x80\xFF\x07\xC0", 12));
  // The red map goes onto the red bytes only: cumulative counts 1..4 of 4 give 63, 127, 191, 255.
  VRXDPHistogramEqualization(handle, 255, 100, 100, 100, 1, histogram);
  EXPECT_EQ(bytes(handle, 12), std::string("\xFF\x07\x3F\xFF\x07\x7F\xFF\x07\xBF\xFF\x07\xFF", 12));

  VRXDPZeroHistogram(histogram);
  histogram[0] = 4;
  histogram[1] = 2;
  histogram[255] = 9;
  VRXDPSmoothHistogram(histogram);
  // The expected values are a truncated mean over each bin and its neighbours, using two bins at
  // the ends: (4 + 2) / 2 = 3, (4 + 2 + 0) / 3 = 2, (0 + 0 + 9) / 3 = 3, (0 + 9) / 2 = 4.
  EXPECT_EQ(histogram[0], 3u);
  EXPECT_EQ(histogram[1], 2u);
  EXPECT_EQ(histogram[2], 0u);
  EXPECT_EQ(histogram[254], 3u);
  EXPECT_EQ(histogram[255], 4u);
  EXPECT_EQ(VRXDPCalculateHistogram(nullptr, histogram), nullptr);
  GlobalFree(histogram);
}

TEST(ColourSpaces, FormulasGiveTheKnownValues) {
  float a = -7, b = -7, c = -7;
  // With zero saturation, hue 0 leaves the checked outputs untouched, while hue -400 writes the
  // grey 0.5 to all three.
  HSV2RGB(0, 0, 0.5f, &a, &b, &c);
  EXPECT_EQ(a, -7);
  EXPECT_EQ(c, -7);
  HSV2RGB(-400, 0, 0.5f, &a, &b, &c);
  EXPECT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0.5f);
  EXPECT_EQ(c, 0.5f);
  HSV2RGB(120, 1, 1, &a, &b, &c);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_GE(c, 0.0f);
  EXPECT_LT(c, 0.000001f);
  HSV2RGB(-60, 1, 1, &a, &b, &c);  // 300 degrees: magenta
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.0f);
  EXPECT_NEAR(c, 1.0f, 1e-5);

  RGB2YIQ(1, 1, 1, &a, &b, &c);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.0f, 1e-6);
  EXPECT_NEAR(c, 0.0f, 1e-6);
  YIQ2RGB(1, 0, 0, &a, &b, &c);
  EXPECT_EQ(a, 1.0f);
  RGB2CMY(0.25f, 1, 0, &a, &b, &c);
  EXPECT_EQ(a, 0.75f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(c, 1.0f);
  CIE2RGB(1.0f / 3, 1.0f / 3, 1, &a, &b, &c);  // the white point: X = Y = Z = 1
  EXPECT_NEAR(a, 2.739f - 1.145f - 0.424f, 1e-5);
  EXPECT_NEAR(b, -1.119f + 2.029f + 0.033f, 1e-5);
  EXPECT_NEAR(c, 0.138f - 0.333f + 1.105f, 1e-5);
}
