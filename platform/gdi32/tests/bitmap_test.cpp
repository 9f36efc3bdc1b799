/*
 * Tests bitmap creation, DIB transfers and DIB sections against surface-backed Canvas DCs, and
 * ends with a line, rectangle and edge drawing test. Each test builds its own Canvas, creates GDI
 * objects, selects them into memory DCs and reads the results through Canvas::at as 0x00RRGGBB
 * values. Every selection is undone with the handle SelectObject returned before the DC or object
 * is deleted, because a bitmap stays tied to the memory DC that holds it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixtures.h"

using gditest::Canvas;

namespace {

// An 8-bit palette picture as a program resource holds it: header, colour table, pixels.
struct PalettePicture {
  // Width 3 with a positive height of 2 makes a bottom-up picture, and biClrUsed is 2, so the
  // colour table that info() exposes holds exactly two entries.
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 3, 2, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
  // RGBQUAD is blue, green, red, reserved, so entry 0 reads back as 0x302010 and entry 1 as
  // 0xD0E0F0.
  RGBQUAD colors[2] = {{0x10, 0x20, 0x30, 0}, {0xF0, 0xE0, 0xD0, 0}};
  // Each 3-byte row is padded to 4 bytes, so the eight bytes are two rows with one pad byte each.
  BYTE bits[8] = {1, 1, 0, 0, 0, 1, 0, 0};  // bottom row: 1 1 0; top row: 0 1 0
  // Works because the header is followed directly by the colour table and then the pixels, in the
  // same order BITMAPINFO expects them.
  const BITMAPINFO *info() const { return reinterpret_cast<const BITMAPINFO *>(this); }
};

}  // namespace

TEST(Bitmaps, CreateDIBitmapWithInitialBitsDrawsThroughAMemoryDC) {
  Canvas window(6, 4);
  PalettePicture picture;
  HBITMAP bitmap = CreateDIBitmap(window.dc, &picture.header, CBM_INIT, picture.bits, picture.info(), DIB_RGB_COLORS);
  ASSERT_NE(bitmap, nullptr);
  BITMAP description{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof description, &description), static_cast<int>(sizeof description));
  EXPECT_EQ(description.bmWidth, 3);
  EXPECT_EQ(description.bmHeight, 2);
  HDC memory = CreateCompatibleDC(window.dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The exact colour checks below need each scaled pixel to be a whole source pixel, so the
  // scaling mode is set before the stretch.
  SetStretchBltMode(window.dc, COLORONCOLOR);
  // 3 x 2 becomes 6 x 4, so each source pixel covers 2 x 2. Window (2,0) comes from source column
  // 1 of the top row, which is entry 1. Window (5,3) comes from column 2 of the bottom row, which
  // is entry 0.
  EXPECT_TRUE(StretchBlt(window.dc, 0, 0, 6, 4, memory, 0, 0, 3, 2, SRCCOPY));
  EXPECT_EQ(window.at(0, 0), 0x302010u);  // top row, first pixel: entry 0
  EXPECT_EQ(window.at(2, 0), 0xD0E0F0u);  // top row, middle: entry 1
  EXPECT_EQ(window.at(0, 3), 0xD0E0F0u);  // bottom row, first: entry 1
  EXPECT_EQ(window.at(5, 3), 0x302010u);
  // Put the previous bitmap back so that both the DC and the bitmap can be deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(Bitmaps, CreateDIBitmapWithoutBitsAndBadHeaders) {
  Canvas window(1, 1);
  // A negative height means top-down. GetObjectA reports its magnitude, 3.
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 4, -3, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  HBITMAP empty = CreateDIBitmap(window.dc, &header, 0, nullptr, nullptr, 0);
  ASSERT_NE(empty, nullptr);
  BITMAP description{};
  GetObjectA(empty, sizeof description, &description);
  EXPECT_EQ(description.bmHeight, 3);
  DeleteObject(empty);
  // A negative width is refused outright and sets ERROR_INVALID_PARAMETER.
  header.biWidth = -4;
  SetLastError(0);
  EXPECT_EQ(CreateDIBitmap(window.dc, &header, 0, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  header.biWidth = 4;
  // 9 is not a pixel depth, so even with CBM_INIT and a buffer the call returns null.
  header.biBitCount = 9;
  BYTE bits[64] = {};
  EXPECT_EQ(CreateDIBitmap(window.dc, &header, CBM_INIT, bits, reinterpret_cast<BITMAPINFO *>(&header), DIB_RGB_COLORS),
            nullptr);
}

// A bitmap made without bits is black, also where the memory of a bitmap
// just painted white and deleted is handed out again (small and large blocks
// come from different places).
TEST(Bitmaps, CreateDIBitmapWithoutBitsStartsBlackInFreshAndReusedMemory) {
  Canvas window(1, 1);
  // The 3-pixel and 600-pixel sides exercise small and large allocations. In round 0 the bitmap is
  // painted white and then deleted, so round 1 may get that memory back and must still read black.
  for (int side : {3, 600}) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * side, 0xFFFFFF);
    for (int round = 0; round < 2; ++round) {
      HBITMAP bitmap = CreateDIBitmap(window.dc, &info.bmiHeader, 0, nullptr, nullptr, 0);
      ASSERT_NE(bitmap, nullptr);
      // The buffer is pre-filled with 0x123456, so a read that leaves pixels untouched cannot pass
      // as black.
      std::vector<uint32_t> back(pixels.size(), 0x123456);
      ASSERT_EQ(GetDIBits(window.dc, bitmap, 0, side, back.data(), &info, DIB_RGB_COLORS), side);
      EXPECT_EQ(back, std::vector<uint32_t>(pixels.size(), 0)) << side << " round " << round;
      EXPECT_EQ(SetDIBits(window.dc, bitmap, 0, side, pixels.data(), &info, DIB_RGB_COLORS), side);
      DeleteObject(bitmap);
    }
  }
}

TEST(Bitmaps, SetAndGetDIBitsRoundTripAt24And32Bits) {
  Canvas window(1, 1);
  HBITMAP bitmap = CreateCompatibleBitmap(window.dc, 2, 2);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // A 2-pixel row at 24 bits is 6 bytes padded to 8, which gives two stored rows: bytes 1..6 and
  // bytes 7..12.
  const BYTE bits[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  EXPECT_EQ(SetDIBits(window.dc, bitmap, 0, 2, bits, &info, DIB_RGB_COLORS), 2);
  BYTE back[16] = {};
  EXPECT_EQ(GetDIBits(window.dc, bitmap, 0, 2, back, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(std::memcmp(back, bits, sizeof bits), 0);
  // Reading the same bitmap back at 32 bits top-down: top[0] is the first pixel of the second
  // stored row (bytes 7,8,9, read as B,G,R), which gives 0x090807.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biHeight = -2;  // top-down
  uint32_t top[4] = {};
  EXPECT_EQ(GetDIBits(window.dc, bitmap, 0, 2, top, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(top[0], 0x090807u);  // the top row is the second stored bottom-up row
  EXPECT_EQ(top[3], 0x060504u);
  // When the bits pointer is null and only biSize is set, GetDIBits fills the header with the
  // bitmap's own size and still returns the row count.
  BITMAPINFO query{};
  query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_EQ(GetDIBits(window.dc, bitmap, 0, 2, nullptr, &query, DIB_RGB_COLORS), 2);
  EXPECT_EQ(query.bmiHeader.biWidth, 2);
  DeleteObject(bitmap);
}

TEST(Bitmaps, ADIBSectionSharesItsBitsWithDrawing) {
  Canvas window(1, 1);
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void *bits = nullptr;
  HBITMAP section = CreateDIBSection(window.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(bits, nullptr);
  // Writing straight into the section's memory sets pixel (1,0). GetPixel through a DC must then
  // return the same colour.
  static_cast<uint32_t *>(bits)[1] = 0x00ABCDEF;
  HDC memory = CreateCompatibleDC(window.dc);
  HGDIOBJ old = SelectObject(memory, section);
  EXPECT_EQ(GetPixel(memory, 1, 0), RGB(0xAB, 0xCD, 0xEF));
  // The reverse path: a pixel drawn through the DC must show up in the shared memory as 0x010203.
  SetPixel(memory, 0, 0, RGB(1, 2, 3));
  SelectObject(memory, old);
  EXPECT_EQ(static_cast<uint32_t *>(bits)[0], 0x010203u);
  DIBSECTION description{};
  EXPECT_EQ(GetObjectA(section, sizeof description, &description), static_cast<int>(sizeof description));
  // A DIBSECTION-sized GetObjectA reports the same bits pointer that CreateDIBSection handed out.
  EXPECT_EQ(description.dsBm.bmBits, bits);
  DeleteDC(memory);
  DeleteObject(section);
}

TEST(Bitmaps, ABitmapLivesInOneMemoryDCAtATime) {
  Canvas window(1, 1);
  HBITMAP bitmap = CreateCompatibleBitmap(window.dc, 2, 2);
  HDC first = CreateCompatibleDC(window.dc), second = CreateCompatibleDC(window.dc);
  HGDIOBJ old = SelectObject(first, bitmap);
  EXPECT_NE(old, nullptr);
  // Once the bitmap is selected into the first memory DC, any other DC is refused with a null
  // result.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(SelectObject(window.dc, bitmap), nullptr);  // not a memory DC
  // Deleting it while selected keeps it alive for the DC until it is let go.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(PatBlt(first, 0, 0, 2, 2, WHITENESS));
  SelectObject(first, old);
  // After deselection the deferred delete completes and the handle no longer names an object.
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  DeleteDC(first);
  DeleteDC(second);
}

TEST(Drawing, LinesRectanglesAndEdges) {
  Canvas canvas(10, 10);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ oldPen = SelectObject(canvas.dc, red);
  MoveToEx(canvas.dc, 0, 0, nullptr);
  LineTo(canvas.dc, 4, 0);
  EXPECT_EQ(canvas.at(0, 0), 0xFF0000u);
  EXPECT_EQ(canvas.at(3, 0), 0xFF0000u);
  // The pen covers x = 0..3. The end point at x = 4 stays black.
  EXPECT_EQ(canvas.at(4, 0), 0u);  // the end point is not drawn
  HGDIOBJ oldBrush = SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  // The pen outlines (2,2)..(5,5) and the white brush fills inside it. The right and bottom
  // coordinates are excluded, so (6,6) is untouched.
  Rectangle(canvas.dc, 2, 2, 6, 6);
  EXPECT_EQ(canvas.at(2, 2), 0xFF0000u);
  EXPECT_EQ(canvas.at(5, 5), 0xFF0000u);
  EXPECT_EQ(canvas.at(3, 3), 0xFFFFFFu);
  EXPECT_EQ(canvas.at(6, 6), 0u);
  RECT edge{0, 6, 4, 10};
  // EDGE_RAISED draws two pixels of border, and BF_ADJUST shrinks the rectangle by that much on
  // each side: {0,6,4,10} becomes {2,8,2,8}. BF_MIDDLE also fills what remains.
  EXPECT_TRUE(DrawEdge(canvas.dc, &edge, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE));
  EXPECT_EQ(edge.left, 2);
  EXPECT_EQ(edge.bottom, 8);
  EXPECT_EQ(canvas.at(0, 6), 0xC0C0C0u);  // outer light
  EXPECT_EQ(canvas.at(3, 9), 0x000000u);  // outer dark shadow
  EXPECT_EQ(canvas.at(1, 7), 0xFFFFFFu);  // inner highlight
  EXPECT_EQ(canvas.at(2, 8), 0x808080u);  // inner shadow
  // Restore the original brush and pen before deleting the red pen.
  SelectObject(canvas.dc, oldBrush);
  SelectObject(canvas.dc, oldPen);
  DeleteObject(red);
}
