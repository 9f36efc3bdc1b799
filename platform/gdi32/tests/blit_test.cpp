/*
 * Tests BitBlt raster operations and clipping, StretchBlt scaling, StretchDIBits decoding across
 * depths and header shapes, and drawing at different screen depths and with palettes. DibInfo and
 * makeInfo build a header followed by a 256-entry colour table, and each test fills in the table
 * entries it uses. fill paints a solid rectangle with a brush it creates and deletes on the spot.
 * Tests that depend on depth create a gditest::ScreenDepth before their Canvas, and it puts the
 * previous settings back when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixtures.h"

using gditest::Canvas;

namespace {

// A BITMAPINFO with room for a full colour table.
struct DibInfo {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[256]{};
  // Valid only because the header sits directly in front of the colours, which is the layout
  // BITMAPINFO has.
  const BITMAPINFO *info() const { return reinterpret_cast<const BITMAPINFO *>(this); }
};

// Everything not set stays zero: BI_RGB compression, no biClrUsed and an all-zero colour table.
// Callers change the fields they need. info() must be taken from the caller's copy, not the local
// one.
DibInfo makeInfo(int width, int height, int bits) {
  DibInfo info;
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bits);
  return info;
}

// The brush is only passed to FillRect and never selected, so it can be deleted right after.
void fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  RECT rect{left, top, right, bottom};
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace

// Source 0x0F0F00, destination 0xFFF000 and a blue pattern 0x0000FF. For example, SRCINVERT is
// 0x0F0F00 ^ 0xFFF000 = 0xF0FF00, PATINVERT is 0x0000FF ^ 0xFFF000 = 0xFFF0FF, and DSTINVERT is
// ~0xFFF000 = 0x000FFF in 24 bits.
TEST(BitBlt, RasterOperationsCombineSourcePatternAndDestination) {
  struct Case {
    DWORD rop;
    uint32_t expected;
  } cases[] = {
      {SRCCOPY, 0x0F0F00},   {SRCAND, 0x0F0000},  {SRCPAINT, 0xFFFF00},   {SRCINVERT, 0xF0FF00}, {BLACKNESS, 0x000000},
      {WHITENESS, 0xFFFFFF}, {PATCOPY, 0x0000FF}, {NOTSRCCOPY, 0xF0F0FF}, {DSTINVERT, 0x000FFF}, {PATINVERT, 0xFFF0FF},
  };
  for (const Case &c : cases) {
    // A fresh pair of canvases for each case, so one operation's output never feeds the next.
    Canvas source(2, 2), dest(2, 2);
    fill(source.dc, 0, 0, 2, 2, RGB(0x0F, 0x0F, 0x00));
    fill(dest.dc, 0, 0, 2, 2, RGB(0xFF, 0xF0, 0x00));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 0xFF));
    // The pattern comes from the brush selected into the destination DC.
    HGDIOBJ old = SelectObject(dest.dc, blue);
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 2, 2, source.dc, 0, 0, c.rop));
    EXPECT_EQ(dest.at(1, 1), c.expected) << std::hex << c.rop;
    SelectObject(dest.dc, old);
    DeleteObject(blue);
  }
}

TEST(BitBlt, CopiesBetweenMemoryBitmapsAndClipsToBothSides) {
  Canvas screen(8, 8);
  HDC memory = CreateCompatibleDC(screen.dc);
  HBITMAP bitmap = CreateCompatibleBitmap(screen.dc, 4, 4);
  HGDIOBJ old = SelectObject(memory, bitmap);
  ASSERT_NE(old, nullptr);
  fill(memory, 0, 0, 4, 4, RGB(0, 200, 0));
  SetPixel(memory, 0, 0, RGB(200, 0, 0));
  // Asks for more than the bitmap holds and starts off the destination's edge.
  EXPECT_TRUE(BitBlt(screen.dc, 6, 6, 10, 10, memory, 0, 0, SRCCOPY));
  // Screen (6,6) takes source (0,0), the red 200 pixel. The 10 x 10 request is cut to the 2 x 2
  // that fits on the screen.
  EXPECT_EQ(screen.at(6, 6), 0xC80000u);
  EXPECT_EQ(screen.at(7, 7), 0x00C800u);
  EXPECT_EQ(screen.at(5, 5), 0u);
  // A source origin of (-2,-2) puts source (0,0) at screen (2,2). Screen (0,0)..(1,1) would read
  // outside the bitmap, so it is left unwritten.
  EXPECT_TRUE(BitBlt(screen.dc, 0, 0, 4, 4, memory, -2, -2, SRCCOPY));
  EXPECT_EQ(screen.at(2, 2), 0xC80000u);
  EXPECT_EQ(screen.at(1, 1), 0u);  // nothing read from outside the bitmap
  // Deselecting returns the bitmap, which confirms it was the one selected.
  EXPECT_EQ(SelectObject(memory, old), bitmap);
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(BitBlt, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
  Canvas canvas(4, 1);
  for (int x = 0; x < 4; ++x) SetPixel(canvas.dc, x, 0, RGB(x, 0, 0));
  // Shifting right by one within the same surface: a plain left-to-right copy would repeat pixel 0
  // along the row, so the expected 0,0,1,2 shows that the old values were read.
  EXPECT_TRUE(BitBlt(canvas.dc, 1, 0, 3, 1, canvas.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.at(1, 0), 0x000000u);
  EXPECT_EQ(canvas.at(2, 0), 0x010000u);
  EXPECT_EQ(canvas.at(3, 0), 0x020000u);
}

TEST(BitBlt, MonochromeSourcesTakeTheTextAndBackgroundColours) {
  Canvas dest(2, 1);
  HDC memory = CreateCompatibleDC(nullptr);
  // CreateBitmap rows are padded to 16 bits, so one 2-pixel row takes two bytes. Bit 7 of the
  // first byte is pixel 0.
  const BYTE bits[2] = {0x80, 0x00};  // first pixel set (white), second clear (black)
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, bits);
  HGDIOBJ old = SelectObject(memory, mask);
  SetTextColor(dest.dc, RGB(255, 0, 0));
  SetBkColor(dest.dc, RGB(0, 0, 255));
  // Set bits take the destination's background colour (blue) and clear bits take its text colour
  // (red).
  EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 2, 1, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(dest.at(0, 0), 0x0000FFu);
  EXPECT_EQ(dest.at(1, 0), 0xFF0000u);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(mask);
}

TEST(StretchBlt, NearestNeighbourScalesAndMirrors) {
  Canvas source(2, 1), dest(4, 2);
  SetPixel(source.dc, 0, 0, RGB(255, 0, 0));
  SetPixel(source.dc, 1, 0, RGB(0, 0, 255));
  // The previous mode is returned, and a fresh DC starts at BLACKONWHITE.
  EXPECT_EQ(SetStretchBltMode(dest.dc, COLORONCOLOR), BLACKONWHITE);
  // 2 x 1 becomes 4 x 2, so each source pixel fills a 2 x 2 block.
  EXPECT_TRUE(StretchBlt(dest.dc, 0, 0, 4, 2, source.dc, 0, 0, 2, 1, SRCCOPY));
  const uint32_t expected[4] = {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(dest.at(x, 0), expected[x]) << x;
    EXPECT_EQ(dest.at(x, 1), expected[x]) << x;
  }
  // A width of -4 from x = 4 mirrors the copy: column 3 gets source 0 (red) and column 0 gets
  // source 1 (blue). Only row 0 is redrawn, because the height is 1.
  EXPECT_TRUE(StretchBlt(dest.dc, 4, 0, -4, 1, source.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dest.at(0, 0), 0x0000FFu);
  EXPECT_EQ(dest.at(3, 0), 0xFF0000u);
}

TEST(StretchDIBits, ReadsEveryDepthBottomUpAndTopDown) {
  // A 2 x 2 picture: top row red, green; bottom row blue, white.
  const uint32_t expected[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
  struct Case {
    int bits;
    // Examples: at 16 bits, 0x001F is blue and 0x7FFF is white in 5-5-5. At 4 bits, 0x23 holds
    // index 2 in its high nibble for the first pixel and index 3 for the second.
    std::vector<uint8_t> bottomUpRows;  // bottom row first, each padded to 4 bytes
  } cases[] = {
      {32, {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0}},
      {24, {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0}},
      {16, {0x1F, 0x00, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03}},
      {8, {2, 3, 0, 0, 0, 1, 0, 0}},
      {4, {0x23, 0, 0, 0, 0x01, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    for (bool topDown : {false, true}) {
      DibInfo info = makeInfo(2, topDown ? -2 : 2, c.bits);
      // RGBQUAD is blue, green, red, so the entries are red, green, blue and white. The 8- and
      // 4-bit cases store indices 2,3 on the bottom row and 0,1 on the top row.
      const RGBQUAD table[4] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
      std::memcpy(info.colors, table, sizeof table);
      std::vector<uint8_t> bits = c.bottomUpRows;
      // For top-down, the same two rows are swapped. stride is half the buffer because there are
      // exactly two rows.
      if (topDown) {
        size_t stride = bits.size() / 2;
        std::vector<uint8_t> flipped(bits.begin() + stride, bits.end());
        flipped.insert(flipped.end(), bits.begin(), bits.begin() + stride);
        bits = flipped;
      }
      Canvas canvas(2, 2);
      // StretchDIBits returns the number of scan lines drawn, here 2.
      EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 2, 2, 0, 0, 2, 2, bits.data(), info.info(), DIB_RGB_COLORS, SRCCOPY), 2);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
          EXPECT_EQ(canvas.at(x, y), c.bits == 16 ? expected[y][x] & 0xF8F8F8 : expected[y][x])
              << c.bits << " bits, top-down " << topDown << " at " << x << "," << y;
    }
  }
}

TEST(StretchDIBits, OneBitPicturesUseTheirColourTable) {
  DibInfo info = makeInfo(8, 1, 1);
  info.colors[0] = RGBQUAD{0, 0, 0, 0};
  info.colors[1] = RGBQUAD{0, 255, 255, 0};  // yellow
  // 0xA0 is 10100000, so pixels 0 and 2 use entry 1 (yellow, 0xFFFF00) and the rest use entry 0.
  // The row is padded to 4 bytes.
  const uint8_t bits[4] = {0xA0, 0, 0, 0};
  Canvas canvas(8, 1);
  EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 8, 1, 0, 0, 8, 1, bits, info.info(), DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(canvas.at(0, 0), 0xFFFF00u);
  EXPECT_EQ(canvas.at(1, 0), 0u);
  EXPECT_EQ(canvas.at(2, 0), 0xFFFF00u);
}

TEST(StretchDIBits, RefusesHeadersItCannotReadSafely) {
  uint8_t bits[16] = {};
  struct Case {
    const char *name;
    LONG width, height;
    WORD planes, bitCount;
    DWORD compression, size;
  } cases[] = {
      {"negative width", -2, 2, 1, 24, BI_RGB, 40},  {"zero height", 2, 0, 1, 24, BI_RGB, 40},
      {"huge", 1 << 20, 1 << 20, 1, 24, BI_RGB, 40}, {"bad depth", 2, 2, 1, 7, BI_RGB, 40},
      {"two planes", 2, 2, 2, 24, BI_RGB, 40},       {"short header", 2, 2, 1, 24, BI_RGB, 12},
      {"run-length", 2, 2, 1, 8, BI_RLE8, 40},       {"lowest height", 2, INT32_MIN, 1, 24, BI_RGB, 40},
  };
  Canvas canvas(2, 2);
  for (const Case &c : cases) {
    DibInfo info = makeInfo(c.width, c.height, c.bitCount);
    info.header.biPlanes = c.planes;
    info.header.biCompression = c.compression;
    info.header.biSize = c.size;
    // Clearing the error first means the check below sees an error set by this call.
    SetLastError(0);
    EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 2, 2, 0, 0, 2, 2, bits, info.info(), DIB_RGB_COLORS, SRCCOPY), 0)
        << c.name;
    EXPECT_NE(GetLastError(), 0u) << c.name;
  }
}

// Bit-field masks sit after a 40-byte header or inside one of 52 bytes and
// more; a header in between is refused before anything past it is read. The
// block is exactly as long as its header says, so a read past it is caught.
TEST(StretchDIBits, BitFieldHeadersHoldTheirMasksOrAreRefused) {
  // Little-endian 5-6-5: 0xF800 is full red and 0x001F is full blue. Both expand to 0xF8 in their
  // channel.
  const uint8_t bits[4] = {0x00, 0xF8, 0x1F, 0x00};  // 5-6-5: red, then blue
  const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
  for (DWORD size = 40; size <= 56; ++size) {
    // With a 40-byte header the three masks follow it, so the block is 40 + 12 = 52 bytes. Other
    // sizes get a block exactly that long.
    const size_t blockSize = size == 40 ? 52 : size;
    std::vector<uint8_t> block(blockSize, 0);
    BITMAPINFOHEADER header{size, 2, 1, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0};
    std::memcpy(block.data(), &header, sizeof header);
    // For sizes 52 and up, the masks at offset 40 lie inside the header. For 41..51 nothing is
    // written past the header and the call must return 0.
    if (blockSize >= 52) std::memcpy(block.data() + sizeof header, masks, sizeof masks);
    Canvas canvas(2, 1);
    const int drawn = StretchDIBits(canvas.dc, 0, 0, 2, 1, 0, 0, 2, 1, bits,
                                    reinterpret_cast<const BITMAPINFO *>(block.data()), DIB_RGB_COLORS, SRCCOPY);
    if (size == 40 || size >= 52) {
      EXPECT_EQ(drawn, 1) << size;
      EXPECT_EQ(canvas.at(0, 0), 0xF80000u) << size;
      EXPECT_EQ(canvas.at(1, 0), 0x0000F8u) << size;
    } else {
      EXPECT_EQ(drawn, 0) << size;
    }
  }
}

TEST(StretchDIBits, FitsAPictureIntoARectangle) {
  DibInfo info = makeInfo(2, 2, 24);
  // Bottom-up, 6 bytes per row padded to 8: the first stored row is red, red and the second is
  // green, blue.
  const uint8_t bits[16] = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0};
  Canvas canvas(6, 4);
  SetStretchBltMode(canvas.dc, COLORONCOLOR);
  // 2 x 2 into 6 x 4, so each source pixel covers 3 x 2: (5,1) is the top row's right pixel and
  // (0,3) is the bottom row's left pixel.
  EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 6, 4, 0, 0, 2, 2, bits, info.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(canvas.at(0, 0), 0x00FF00u);  // top row came from the second stored row
  EXPECT_EQ(canvas.at(5, 1), 0x0000FFu);
  EXPECT_EQ(canvas.at(0, 3), 0xFF0000u);
}

TEST(ScreenDepth, SixteenBitSurfacesKeepFiveBitsPerChannel) {
  gditest::ScreenDepth depth(16);
  Canvas canvas(1, 1);
  fill(canvas.dc, 0, 0, 1, 1, RGB(0x12, 0x34, 0x57));
  // Each channel loses its low three bits: 0x12 becomes 0x10, 0x34 becomes 0x30, 0x57 becomes
  // 0x50. GetPixel reports the same reduced colour.
  EXPECT_EQ(canvas.at(0, 0), 0x103050u);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0x10, 0x30, 0x50));
}

TEST(ScreenDepth, EightBitSurfacesDrawThroughTheRealizedPalette) {
  gditest::ScreenDepth depth(8);
  Canvas canvas(3, 1);
  struct {
    LOGPALETTE header;
    PALETTEENTRY more[1];
  } description{{0x300, 2, {{0x12, 0x34, 0x56, 0}}}, {{0xF0, 0x10, 0x10, 0}}};
  HPALETTE palette = CreatePalette(&description.header);
  ASSERT_NE(palette, nullptr);
  SelectPalette(canvas.dc, palette, FALSE);
  // RealizePalette returns how many entries were mapped, here both.
  EXPECT_EQ(RealizePalette(canvas.dc), 2u);
  fill(canvas.dc, 0, 0, 1, 1, RGB(0x12, 0x34, 0x56));  // exactly a palette colour
  fill(canvas.dc, 1, 0, 2, 1, RGB(0xEE, 0x11, 0x12));  // nearest is the second entry
  fill(canvas.dc, 2, 0, 3, 1, RGB(0x01, 0x02, 0x03));  // nearest is static black
  EXPECT_EQ(canvas.at(0, 0), 0x123456u);
  EXPECT_EQ(canvas.at(1, 0), 0xF01010u);
  EXPECT_EQ(canvas.at(2, 0), 0x000000u);
  PALETTEENTRY entries[2];
  EXPECT_EQ(GetPaletteEntries(palette, 0, 2, entries), 2u);
  EXPECT_EQ(entries[1].peRed, 0xF0);
  // Starting at index 5 in a 2-entry palette yields nothing.
  EXPECT_EQ(GetPaletteEntries(palette, 5, 2, entries), 0u);
  // The stock palette goes back in before the palette is deleted.
  SelectPalette(canvas.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  EXPECT_TRUE(DeleteObject(palette));
}

TEST(Palettes, CreatePaletteRefusesOtherVersions) {
  LOGPALETTE description{0x200, 1, {{1, 2, 3, 0}}};
  // Only version 0x300 is accepted, and a palette with zero entries is refused as well.
  EXPECT_EQ(CreatePalette(&description), nullptr);
  description.palVersion = 0x300;
  description.palNumEntries = 0;
  EXPECT_EQ(CreatePalette(&description), nullptr);
}

TEST(StretchDIBits, WideRowsMatchPixelByPixelAtEveryStartColumn) {
  constexpr int kWidth = 13;
  // 13 pixels x 3 bytes = 39, padded to 40.
  constexpr size_t kStride = 40;  // 39 bytes padded to 40
  std::vector<uint8_t> bits(kStride * 2);
  // i*7+1 (mod 256) gives neighbouring bytes different values, so a channel read from the wrong
  // byte shows up.
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 7 + 1);
  DibInfo info = makeInfo(kWidth, -2, 24);
  // Start columns 0..3 begin at byte offsets 0, 3, 6 and 9, which is each of the four positions
  // modulo 4 within a row.
  for (int start = 0; start < 4; ++start) {
    Canvas canvas(kWidth, 2);
    int count = kWidth - start;
    ASSERT_EQ(
        StretchDIBits(canvas.dc, 0, 0, count, 2, start, 0, count, 2, bits.data(), info.info(), DIB_RGB_COLORS, SRCCOPY),
        2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < count; ++x) {
        // Top-down (height -2), so row y starts at y*kStride. Each pixel is 3 bytes stored B,G,R.
        const uint8_t *p = bits.data() + y * kStride + (start + x) * 3;
        EXPECT_EQ(canvas.at(x, y), uint32_t(p[2] << 16 | p[1] << 8 | p[0])) << start << ":" << x << "," << y;
      }
  }
}

TEST(ScreenDepth, BlitsKeepWhatEachScreenDepthHolds) {
  struct Case {
    int bits;
    // At 16 bits each channel drops its low three bits: 0x7F becomes 0x78, 0x3F becomes 0x38, 0x1F
    // becomes 0x18.
    uint32_t expected;  // for the colour 0x7F3F1F
  } cases[] = {{32, 0x7F3F1F}, {24, 0x7F3F1F}, {16, 0x783818}, {8, 0x800000}};
  // The 0x7F3F1F colour stored B,G,R and padded to 4 bytes.
  const uint8_t bits[4] = {0x1F, 0x3F, 0x7F, 0};
  DibInfo info = makeInfo(1, 1, 24);
  for (const Case &c : cases) {
    // Declared inside the loop, so each case's depth is undone before the next one begins.
    gditest::ScreenDepth depth(c.bits);
    Canvas window(1, 1), copy(1, 1);
    EXPECT_EQ(StretchDIBits(window.dc, 0, 0, 1, 1, 0, 0, 1, 1, bits, info.info(), DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(window.at(0, 0), c.expected) << c.bits;
    // Copying from one surface to another at the same depth must keep the reduced value unchanged.
    EXPECT_TRUE(BitBlt(copy.dc, 0, 0, 1, 1, window.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(copy.at(0, 0), c.expected) << c.bits;
    EXPECT_EQ(GetDeviceCaps(window.dc, BITSPIXEL), c.bits);
  }
}

TEST(ScreenDepth, APaletteDIBOnAnEightBitScreenDrawsInTheRealizedColours) {
  gditest::ScreenDepth depth(8);
  DibInfo info = makeInfo(4, 1, 8);
  // The entries are stored B,G,R, so each one is the same colour as the matching palette entry
  // below, which is given R,G,B.
  const RGBQUAD table[4] = {{0x11, 0x77, 0x33, 0}, {0x90, 0x40, 0xA0, 0}, {0x05, 0xC0, 0xE0, 0}, {0xFE, 0xFE, 0x01, 0}};
  std::memcpy(info.colors, table, sizeof table);
  // Limits the colour table to the four entries filled in.
  info.header.biClrUsed = 4;
  const uint8_t bits[4] = {0, 1, 2, 3};
  struct {
    LOGPALETTE header;
    PALETTEENTRY more[3];
  } description{{0x300, 4, {{0x33, 0x77, 0x11, 0}}},
                {{0xA0, 0x40, 0x90, 0}, {0xE0, 0xC0, 0x05, 0}, {0x01, 0xFE, 0xFE, 0}}};
  HPALETTE palette = CreatePalette(&description.header);
  Canvas window(4, 1);
  HPALETTE old = SelectPalette(window.dc, palette, FALSE);
  EXPECT_EQ(RealizePalette(window.dc), 4u);
  EXPECT_EQ(StretchDIBits(window.dc, 0, 0, 4, 1, 0, 0, 4, 1, bits, info.info(), DIB_RGB_COLORS, SRCCOPY), 1);
  const uint32_t exact[4] = {0x337711, 0xA04090, 0xE0C005, 0x01FEFE};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(window.at(x, 0), exact[x]) << x;
  PALETTEENTRY system[256];
  // At 8 bits the system palette has 256 entries, and all of them are returned.
  EXPECT_EQ(GetSystemPaletteEntries(window.dc, 0, 256, system), 256u);
  EXPECT_EQ(system[10].peRed, 0x33);  // the first free slot after the static colours
  SelectPalette(window.dc, old, FALSE);
  DeleteObject(palette);
}
