/*
 * Checks that DrawDib stretches a picture onto a memory surface, draws its own copy again on
 * DDF_UPDATE, refuses a closed context, and takes negative sizes as the picture's own.
 */
#include <vfw.h>
#include <winlayer/surface.h>

#include <gtest/gtest.h>

namespace {

struct Picture {
  // A 2x1 picture of 24 bits per pixel: its one row of 6 bytes is padded to 8.
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Pixels are stored blue, green, red, so bytes 0 to 2 are red (0xFF0000) and bytes 3 to 5 are
  // blue (0x0000FF).
  BYTE bits[8] = {0, 0, 0xFF, 0xFF, 0, 0, 0, 0};  // red, blue
};

}  // namespace

TEST(DrawDib, DrawsStretchedAndDrawsTheLastPictureAgainOnUpdate) {
  auto *surface = winlayer::gdi::createSurface(4, 2);
  HDC dc = winlayer::gdi::createSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 4, 2});
  const uint32_t *pixels = winlayer::gdi::surfacePixels(surface);
  HDRAWDIB drawDib = DrawDibOpen();
  ASSERT_NE(drawDib, nullptr);
  Picture picture;
  // The 2x1 source stretched to 4x2 doubles each pixel: pixels 0 and 1 of the top row are red, and
  // pixel 7 (row 1, column 3) is blue.
  EXPECT_TRUE(DrawDibDraw(drawDib, dc, 0, 0, 4, 2, &picture.header, picture.bits, 0, 0, 2, 1, DDF_UPDATE));
  EXPECT_EQ(pixels[0], 0xFF0000u);
  EXPECT_EQ(pixels[1], 0xFF0000u);
  EXPECT_EQ(pixels[7], 0x0000FFu);

  RECT all{0, 0, 4, 2};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  picture.bits[2] = 0;  // the context keeps its own copy
  // The surface was cleared and the caller's red byte zeroed, yet pixel 0 comes back red from the
  // context's stored copy.
  EXPECT_TRUE(DrawDibDraw(drawDib, dc, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, DDF_UPDATE));
  EXPECT_EQ(pixels[0], 0xFF0000u);
  // Without DDF_UPDATE a call with no header has nothing to draw.
  EXPECT_FALSE(DrawDibDraw(drawDib, dc, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0));

  EXPECT_TRUE(DrawDibClose(drawDib));
  // The first close removed the context, so a second close and any later draw fail.
  EXPECT_FALSE(DrawDibClose(drawDib));
  EXPECT_FALSE(DrawDibDraw(drawDib, dc, 0, 0, 4, 2, &picture.header, picture.bits, 0, 0, 2, 1, 0));
  winlayer::gdi::releaseSurfaceDC(dc);
  winlayer::gdi::destroySurface(surface);
}

TEST(DrawDib, MinusOneSizesMeanThePicturesOwn) {
  auto *surface = winlayer::gdi::createSurface(4, 2);
  HDC dc = winlayer::gdi::createSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 4, 2});
  HDRAWDIB drawDib = DrawDibOpen();
  Picture picture;
  // With every size at -1 the picture is drawn 2x1 from (1,1): row 1 holds red at column 1, blue
  // at column 2, and column 3 stays black.
  EXPECT_TRUE(DrawDibDraw(drawDib, dc, 1, 1, -1, -1, &picture.header, picture.bits, 0, 0, -1, -1, 0));
  const uint32_t *pixels = winlayer::gdi::surfacePixels(surface);
  EXPECT_EQ(pixels[4 + 1], 0xFF0000u);
  EXPECT_EQ(pixels[4 + 2], 0x0000FFu);
  EXPECT_EQ(pixels[4 + 3], 0u);
  picture.header.biBitCount = 3;
  // The test expects parseDib to refuse a bit count of 3, so nothing is stored or drawn.
  EXPECT_FALSE(DrawDibDraw(drawDib, dc, 0, 0, -1, -1, &picture.header, picture.bits, 0, 0, -1, -1, 0));
  DrawDibClose(drawDib);
  winlayer::gdi::releaseSurfaceDC(dc);
  winlayer::gdi::destroySurface(surface);
}
