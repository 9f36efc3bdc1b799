/*
 * Tests the raw block conversions between pixel depths, the Easy conversions that work on a
 * handle, and the palette adjustments. runRaw selects a raw conversion by name so that one table
 * of single-row cases drives all of them; each result block is compared and then freed. Handle
 * tests check what the Easy functions do to bm, bmih, bits and rowPad, and which reports they give
 * through ConsoleReports. TearDown puts back the screen settings and the handle list that every
 * test shares.
 */
#include <vrx32.h>
#include <winlayer/screen.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../Video/tests/reports.h"

namespace {

using imagetests::pixelBlock;

// Copies count bytes of a block into a string, so EXPECT_EQ can compare them and print them on
// failure.
std::string bytes(const BYTE *block, size_t count) { return std::string(reinterpret_cast<const char *>(block), count); }

class Convert : public ::testing::Test {
 protected:
  void TearDown() override {
    // Deleting from the last handle each pass stops only when the list is back at VRXfirstinit, so
    // no handle from one test reaches the next.
    winlayer::screen::configure(1024, 768, 24);
    while (VRXFindLastWhandle() != &VRXfirstinit) VRXDeleteWhandle(VRXFindLastWhandle());
  }
};

// One single-row case: input bytes, width in pixels, and the bytes the result must start with.
struct RawCase {
  const char *name;
  std::string input;
  int width;
  std::string output;
};

// Every conversion runs with height 1; a name not listed falls through to the grey conversion,
// which also takes the palette.
BYTE *runRaw(const std::string &name, BYTE *block, int width, BYTE *palette) {
  if (name == "24To16") return VRXConvertBitmap24To16(block, width, 1);
  if (name == "ABGRTo16") return VRXConvertBitmapABGRTo16(block, width, 1);
  if (name == "SwapRB24") return VRXSwapRB24(block, width, 1);
  if (name == "16To24") return VRXConvertBitmap16To24(block, width, 1);
  if (name == "1To16") return VRXConvertBitmap1To16(block, width, 1);
  if (name == "4To16") return VRXConvertBitmap4To16(block, width, 1, palette);
  if (name == "8To16") return VRXConvertBitmap8To16(block, width, 1, palette);
  return VRXConvertBitmap24To16GREY(block, width, 1, palette);
}

}  // namespace

TEST_F(Convert, RawConversionsPackAndUnpackPixels) {
  // Palette entries: 1 = (R 0xFF, G 0, B 0), 2 = (0, 0xFF, 0); 16-bit words little-endian.
  BYTE palette[768] = {};
  // Three bytes per entry in R, G, B order: palette[3] is red of entry 1 and palette[7] green of
  // entry 2.
  palette[3] = 0xFF;
  palette[7] = 0xFF;
  // Worked: 24To16 turns FF 00 00 into word 0x001F, so the first byte is blue in the low 5 bits,
  // and 00 00 FF into 0x7C00; 4To16 reads the high nibble first, so 0x12 gives red then green; the
  // grey case gives level 2 in each 5-bit channel, word 0x0842.
  const RawCase cases[] = {
      {"24To16", std::string("\xFF\x00\x00\x00\x00\xFF", 6), 2, std::string("\x1F\x00\x00\x7C", 4)},
      {"ABGRTo16", std::string("\x00\xFF\x00\x00\x00\x00\xFF", 7), 2, std::string("\x00\x7C\x1F\x00", 4)},
      {"SwapRB24", std::string("\x01\x02\x03", 3), 1, std::string("\x03\x02\x01", 3)},
      {"16To24", std::string("\xFF\x7F", 2), 1, std::string("\xF8\xF8\xF8", 3)},
      {"1To16", std::string("\x80", 1), 8, std::string("\xFF\xFF") + std::string(14, '\0')},
      {"4To16", std::string("\x12", 1), 2, std::string("\x00\x7C\xE0\x03", 4)},
      {"8To16", std::string("\x02\x01", 2), 2, std::string("\xE0\x03\x00\x7C", 4)},
      {"24To16GREY", std::string("\x0A\x14\x1E", 3), 1, std::string("\x42\x08", 2)},
  };
  for (const RawCase &c : cases) {
    BYTE *result = runRaw(c.name, pixelBlock(c.input), c.width, palette);
    ASSERT_NE(result, nullptr) << c.name;
    EXPECT_EQ(bytes(result, c.output.size()), c.output) << c.name;
    GlobalFree(result);
  }
  // Entry 20 was zero before; the grey conversion wrote (20, 20, 20) into the palette it was
  // passed.
  EXPECT_EQ(bytes(palette + 3 * 20, 3), "\x14\x14\x14");  // the grey conversion left its ramp
}

TEST_F(Convert, RawConversionsRefuseSizesTheBlockCannotHold) {
  imagetests::ConsoleReports console;
  BYTE *block = pixelBlock("abcdef");
  EXPECT_EQ(VRXConvertBitmap24To16(block, 3, 1), nullptr);  // 9 bytes asked of 6
  // A negative width must be refused as well.
  EXPECT_EQ(VRXConvertBitmap16To24(block, -1, 2), nullptr);
  // 65536 x 65536 pixels is 2^32, a size the block cannot hold.
  EXPECT_EQ(VRXConvertBitmap8To16(block, 0x10000, 0x10000, VRXIpalette), nullptr);
  // Refused conversions leave the input block as it was.
  EXPECT_EQ(bytes(block, 6), "abcdef");
  GlobalFree(block);
  // Both the announcement and the size refusal must have been reported.
  EXPECT_TRUE(console.saw("Graphics/UTILS", 93, "VRXConvertBitmap24to16", "Bad bitmap size"));
  EXPECT_TRUE(console.saw("Graphics/UTILS", 75, "VRXConvertBitmap24To16", "Performing conversion"));
}

TEST_F(Convert, HandleConversionsCheckTheDepthAndKeepTheirReportOrder) {
  imagetests::ConsoleReports console;
  WHANDLE *handle = VRXNewWhandle(2, 1, 16, nullptr);
  BYTE *before = handle->bits;
  // Each conversion from a depth the handle lacks returns 1, and so does a null handle; the checks
  // after them show nothing was changed.
  EXPECT_EQ(VRXEasyConvertBitmap24To16(handle), 1);
  EXPECT_EQ(VRXEasyConvertBitmap8To16(handle), 1);
  EXPECT_EQ(VRXEasyConvertBitmap8To24(handle), 1);
  EXPECT_EQ(VRXEasySwapRB24(nullptr), 1);
  EXPECT_EQ(handle->bits, before);
  EXPECT_EQ(VRXGetBitmapColorBits(handle), 16);
  // 24 to 16 and 8 to 24 announce themselves before they look at the depth.
  EXPECT_TRUE(console.saw("Graphics/UTILS", 460, "VRXEasyConvertBitmap24To16", "Performing conversion"));
  EXPECT_TRUE(console.saw("Graphics/UTILS", 688, "VRXEasyConvertBitmap8To24", "Performing conversion"));
  // 8 to 16 checks the depth first, so a 16-bit handle gets no announcement.
  EXPECT_FALSE(console.saw("Graphics/UTILS", 658, "VRXEasyConvertBitmap8To16", "Performing conversion"));
}

TEST_F(Convert, SixteenTo24LeavesTheHeaderStaleUntilTheNextRefresh) {
  WHANDLE *handle = VRXNewWhandle(2, 1, 16, pixelBlock(std::string("\xFF\x7F\x00\x00", 4)));
  EXPECT_EQ(VRXEasyConvertBitmap16To24(handle), 0);
  EXPECT_EQ(handle->bm->bmBitsPixel, 24);
  // 2 pixels x 3 bytes is 6; the conversion updates bm, while bmih still gives 16 bits.
  EXPECT_EQ(handle->bm->bmWidthBytes, 6);
  EXPECT_EQ(handle->bm->bmPlanes, 3);
  EXPECT_EQ(handle->bmih->biBitCount, 16);
  // 0x7FFF widens to F8 F8 F8 and the zero word to three zero bytes.
  EXPECT_EQ(bytes(handle->bits, 6), std::string("\xF8\xF8\xF8\x00\x00\x00", 6));
  // Rebuilding the DIB header from bm brings bmih up to date: 24 bits and 6 bytes of image for one
  // 2-pixel row.
  VRXInitDIB(handle);
  EXPECT_EQ(handle->bmih->biBitCount, 24);
  EXPECT_EQ(handle->bmih->biSizeImage, 6u);
}

TEST_F(Convert, PaddedRowsAreConvertedRowByRow) {
  // Width 3 at 8 bits pads each stored row by one byte; the 16-bit result is the picture, unpadded.
  BYTE palette[768] = {};
  // Blue in the low bits gives i << 3 >> 3 = i, so each 16-bit word equals its index.
  for (int i = 0; i < 256; ++i) palette[3 * i + 2] = static_cast<BYTE>(i << 3);  // blue ramp: word = index
  std::memcpy(VRXIpalette, palette, 768);
  WHANDLE *handle = VRXNewWhandle(3, 2, 8, pixelBlock("\x01\x02\x03\x04\x05\x06"));
  // The global palette is zeroed before converting; the expected words show the colours in use are
  // those present when the handle was made.
  std::memset(VRXIpalette, 0, 768);
  EXPECT_EQ(VRXEasyConvertBitmap8To16(handle), 0);
  // The second input row comes out first, 3 words per row with no pad words between the rows.
  EXPECT_EQ(bytes(handle->bits, 12), std::string("\x04\x00\x05\x00\x06\x00\x01\x00\x02\x00\x03\x00", 12));
  EXPECT_EQ(handle->rowPad, 0);
}

TEST_F(Convert, AjustPaletteReachesEachTargetDepth) {
  struct Case {
    int from, target, reached;
  };
  // Quantizing always gives 8 bits; an 8-bit handle asked for 1 or 4 bits stays as it is.
  const Case cases[] = {{8, 1, 8},    {8, 4, 8},    {8, 8, 8},    {8, 16, 16}, {8, 24, 24}, {16, 1, 8}, {16, 4, 8},
                        {16, 8, 8},   {16, 16, 16}, {16, 24, 24}, {24, 1, 8},  {24, 4, 8},  {24, 8, 8}, {24, 16, 16},
                        {24, 24, 24}, {4, 16, 16},  {4, 24, 24},  {1, 16, 16}, {1, 8, 8},   {4, 1, 4}};
  for (const Case &c : cases) {
    const int width = 8, height = 2;
    // Unpadded bytes per row: 8 pixels at 1 bit is 1 byte, at 24 bits 24 bytes.
    const int rowBytes = width * c.from / 8;
    std::string rows(size_t(rowBytes) * height, '\0');
    // i * 37 varies the bytes so that quantizing has several colours to work with.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<char>(i * 37);
    WHANDLE *handle = VRXNewWhandle(width, height, c.from, pixelBlock(rows));
    const std::string storedBefore = bytes(handle->bits, rows.size());
    VRXInitDIB(handle);
    HBITMAP dib = VRXAjustPalette(handle, c.target);
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.target));
    EXPECT_EQ(handle->bm->bmBitsPixel, c.reached);
    EXPECT_EQ(handle->bmih->biBitCount, c.reached);
    // Worked: 8 pixels reaching 24 bits gives 24 bytes per row, reaching 8 bits gives 8.
    EXPECT_EQ(handle->bm->bmWidthBytes, width * c.reached / 8);
    EXPECT_EQ(handle->hDib, dib);
    // The old section is gone and its handle value may come back at once, so
    // the new one is told by being a live bitmap of the picture's size.
    BITMAP section{};
    // GetObjectA returns the bytes it filled, so a full BITMAP means dib is a live bitmap.
    ASSERT_EQ(GetObjectA(dib, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.bmWidth, width);
    EXPECT_EQ(section.bmHeight, height);
    // 8 to 8 quantizes again; below 8 bits a palette picture is left alone.
    const bool untouched = (c.from == c.target && c.from != 8) || (c.from <= 8 && c.target <= 4);
    if (untouched) {
      EXPECT_EQ(bytes(handle->bits, rows.size()), storedBefore);
    }
    // Each case deletes its own handle, so the next case does not build on it.
    VRXDeleteWhandle(handle);
  }
}

TEST_F(Convert, AjustPalette24BringsPaletteDepthsTo24) {
  BYTE palette[768] = {};
  palette[3] = 0xFF;  // entry 1 is red
  std::memcpy(VRXIpalette, palette, 768);
  WHANDLE *handle = VRXNewWhandle(4, 1, 8, pixelBlock(std::string("\x01\x00\x01\x00", 4)));
  std::memset(VRXIpalette, 0, 768);
  VRXAjustPalette24(handle);
  EXPECT_EQ(handle->bm->bmBitsPixel, 24);
  EXPECT_EQ(handle->bmih->biBitCount, 24);
  // Bytes are B, G, R: red 0xFF comes back as F8, losing its low three bits on the way to 24, and
  // index 0 is black.
  EXPECT_EQ(bytes(handle->bits, 6), std::string("\x00\x00\xF8\x00\x00\x00", 6));
}
