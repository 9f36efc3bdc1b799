/*
 * Tests DCs drawn through winlayer::gdi surfaces: their drawing area and origin, object selection
 * and deferred deletion, SaveDC/RestoreDC, device caps that track winlayer::screen settings,
 * surfaces that shrink under a DC, and clip regions. Some tests drive createSurfaceDC directly
 * with an origin and an area other than the whole surface. The others use Canvas, which covers the
 * whole surface from (0,0). Surface pixels are indexed as y * width + x.
 */
#include <gtest/gtest.h>

#include "fixtures.h"

using gditest::Canvas;

TEST(SurfaceDC, FillRectIsClippedToTheDCsAreaAndOffsetByItsOrigin) {
  auto *surface = winlayer::gdi::createSurface(20, 20);
  // The DC's area is surface (5,5)..(14,14). Drawing never reaches outside it.
  HDC dc = winlayer::gdi::createSurfaceDC(surface, POINT{5, 5}, RECT{5, 5, 15, 15});
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{-100, -100, 100, 100};
  // A rectangle far larger than the surface still fills only the 10 x 10 area: (5,5) and (14,14)
  // turn red, while (5,4) and (15,15) stay 0.
  EXPECT_EQ(FillRect(dc, &all, red), 1);
  const uint32_t *pixels = winlayer::gdi::surfacePixels(surface);
  EXPECT_EQ(pixels[5 * 20 + 5], 0xFF0000u);
  EXPECT_EQ(pixels[14 * 20 + 14], 0xFF0000u);
  EXPECT_EQ(pixels[4 * 20 + 5], 0u);
  EXPECT_EQ(pixels[15 * 20 + 15], 0u);
  EXPECT_EQ(winlayer::gdi::surfaceOfDC(dc), surface);
  // The DC is released before the surface is destroyed, the same order Canvas's destructor uses.
  winlayer::gdi::releaseSurfaceDC(dc);
  EXPECT_TRUE(DeleteObject(red));
  winlayer::gdi::destroySurface(surface);
}

TEST(SurfaceDC, SelectObjectReturnsThePreviousObjectAndStockObjectsAreDefaults) {
  Canvas canvas(4, 4);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ previous = SelectObject(canvas.dc, brush);
  // A fresh DC starts with the stock white brush selected.
  EXPECT_EQ(previous, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(canvas.dc, previous), brush);
  EXPECT_NE(GetStockObject(SYSTEM_FONT), nullptr);
  EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), static_cast<DWORD>(OBJ_FONT));
  LOGBRUSH description{};
  EXPECT_EQ(GetObjectA(brush, sizeof description, &description), static_cast<int>(sizeof description));
  EXPECT_EQ(description.lbColor, RGB(1, 2, 3));
  EXPECT_TRUE(DeleteObject(brush));
  // Once deleted, a handle that is not selected anywhere can no longer be selected.
  EXPECT_EQ(SelectObject(canvas.dc, brush), nullptr);  // deleted handles are refused
}

TEST(SurfaceDC, AnObjectDeletedWhileSelectedStaysUsableUntilDeselected) {
  Canvas canvas(2, 2);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ previous = SelectObject(canvas.dc, brush);
  EXPECT_TRUE(DeleteObject(brush));
  // The brush was deleted while selected, but it still paints blue until it is deselected.
  EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 2, 2, PATCOPY));
  EXPECT_EQ(canvas.at(1, 1), 0x0000FFu);
  SelectObject(canvas.dc, previous);
}

TEST(SurfaceDC, SaveAndRestoreBringBackAttributes) {
  Canvas canvas(2, 2);
  SetTextColor(canvas.dc, RGB(10, 20, 30));
  int level = SaveDC(canvas.dc);
  // The first save on a DC is level 1.
  ASSERT_EQ(level, 1);
  SetTextColor(canvas.dc, RGB(1, 1, 1));
  EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
  // -1 restores the most recent save, bringing back the text colour and OPAQUE mode.
  EXPECT_TRUE(RestoreDC(canvas.dc, -1));
  EXPECT_EQ(GetTextColor(canvas.dc), RGB(10, 20, 30));
  EXPECT_EQ(GetBkMode(canvas.dc), OPAQUE);
  // That restore used up level 1, so asking for it again fails.
  EXPECT_FALSE(RestoreDC(canvas.dc, 1));
}

TEST(DeviceCaps, FollowTheScreenSettings) {
  gditest::ScreenDepth depth(8);
  Canvas canvas(1, 1);
  struct Case {
    int index;
    int expected;
  } cases[] = {{BITSPIXEL, 8},     {PLANES, 1},     {HORZRES, 1024}, {VERTRES, 768}, {LOGPIXELSX, 96},
               {SIZEPALETTE, 256}, {NUMCOLORS, 20}, {HORZSIZE, 270}, {VERTSIZE, 203}};
  for (const Case &c : cases) EXPECT_EQ(GetDeviceCaps(canvas.dc, c.index), c.expected) << c.index;
  EXPECT_TRUE(GetDeviceCaps(canvas.dc, RASTERCAPS) & RC_PALETTE);
  // Changing the screen directly shows up on a DC that already exists. The ScreenDepth destructor
  // restores the saved settings afterwards.
  winlayer::screen::configure(1024, 768, 24);
  EXPECT_EQ(GetDeviceCaps(canvas.dc, BITSPIXEL), 24);
  EXPECT_EQ(GetDeviceCaps(canvas.dc, SIZEPALETTE), 0);
  EXPECT_FALSE(GetDeviceCaps(canvas.dc, RASTERCAPS) & RC_PALETTE);
}

TEST(DeviceCaps, BadHandlesFailWithInvalidHandle) {
  SetLastError(0);
  EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
  // A null DC returns 0 and sets ERROR_INVALID_HANDLE.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  int notADC = 0;
  // A pointer to a local int is not a DC handle, so DeleteDC returns false.
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(&notADC)));
}

TEST(SurfaceDC, DrawingStaysInsideASurfaceThatShrankUnderTheDC) {
  auto *surface = winlayer::gdi::createSurface(10, 10);
  HDC dc = winlayer::gdi::createSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 10, 10});
  // The DC still claims a 10 x 10 area, but the surface now holds only 4 x 3. The fill, the blit
  // and the text below must all stay within those 12 pixels.
  winlayer::gdi::resizeSurface(surface, 4, 3);
  RECT all{0, 0, 10, 10};
  EXPECT_EQ(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  EXPECT_TRUE(BitBlt(dc, 0, 0, 10, 10, dc, 1, 1, SRCCOPY));
  EXPECT_TRUE(TextOutA(dc, 0, 0, "Wide text", 9));
  // Index 11 is the last pixel of the 4 x 3 surface, at (3,2).
  EXPECT_EQ(winlayer::gdi::surfacePixels(surface)[4 * 3 - 1], 0xFFFFFFu);
  winlayer::gdi::releaseSurfaceDC(dc);
  winlayer::gdi::destroySurface(surface);
}

TEST(SurfaceDC, AClipRegionLimitsDrawingUntilItIsRemoved) {
  auto *surface = winlayer::gdi::createSurface(10, 10);
  HDC dc = winlayer::gdi::createSurfaceDC(surface, POINT{2, 2}, RECT{2, 2, 10, 10});
  // The DC origin is (2,2), so DC (1,1)..(2,2) is surface (3,3)..(4,4).
  HRGN region = CreateRectRgn(1, 1, 3, 3);  // surface 3..5 through the DC's origin
  EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
  EXPECT_TRUE(DeleteObject(region));  // the DC keeps its own copy of the clip
  RECT all{-5, -5, 20, 20};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const uint32_t *pixels = winlayer::gdi::surfacePixels(surface);
  EXPECT_EQ(pixels[3 * 10 + 3], 0xFFFFFFu);
  EXPECT_EQ(pixels[4 * 10 + 4], 0xFFFFFFu);
  EXPECT_EQ(pixels[5 * 10 + 5], 0u);
  EXPECT_EQ(pixels[2 * 10 + 2], 0u);
  RECT box{};
  // The clip box is reported in DC coordinates, not surface coordinates.
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.right, 3);
  // Removing the clip leaves the DC's own area, which is one rectangle.
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  // The gray fill now covers the whole area, surface 2..9 on each axis.
  EXPECT_EQ(pixels[9 * 10 + 9], 0x808080u);
  EXPECT_EQ(pixels[1 * 10 + 1], 0u);  // still inside the DC's own area
  // Zero width, so the region is empty and its box is NULLREGION.
  HRGN empty = CreateRectRgn(5, 5, 5, 9);
  RECT emptyBox{};
  EXPECT_EQ(GetRgnBox(empty, &emptyBox), NULLREGION);
  DeleteObject(empty);
  winlayer::gdi::releaseSurfaceDC(dc);
  winlayer::gdi::destroySurface(surface);
}
