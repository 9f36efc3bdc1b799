/*
 * Tests WHANDLE bitmap handles: their headers and bottom-up, padded row storage, duplication and
 * copying, the linked list of handles anchored at VRXfirstinit, the refusal and console report for
 * null handles and bad sizes, the palette and DirectDraw surface a new handle takes from globals,
 * and the blits that paint a handle into a window. The fixture sets a 1024x768, 24-bit screen
 * before and after each test and deletes handles from the tail until only the anchor remains, so
 * no handle outlives its test. Tests that change VRXIpalette or VRXlpDD restore those globals
 * themselves.
 */
#include <vrx32.h>
#include <winlayer/screen.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../Video/tests/reports.h"

namespace {

using imagetests::pixelBlock;

// Reads raw bytes from the pixel buffer, row padding and bytes past biSizeImage included.
std::string stored(const WHANDLE *handle, size_t bytes) {
  return std::string(reinterpret_cast<const char *>(handle->bits), bytes);
}

class Whandle : public ::testing::Test {
 protected:
  void SetUp() override { winlayer::screen::configure(1024, 768, 24); }
  void TearDown() override {
    // Set again because some tests switch the screen to 16 bits.
    winlayer::screen::configure(1024, 768, 24);
    while (VRXFindLastWhandle() != &VRXfirstinit) VRXDeleteWhandle(VRXFindLastWhandle());
  }
};

// Returns a visible 40x20 popup with the default window procedure, which the blit tests paint into
// and read back with GetPixel. The static initialiser registers the class once per process, and
// later calls reuse it.
HWND paintedWindow() {
  static const char *className = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "WhandleCanvas";
    RegisterClassA(&windowClass);
    return "WhandleCanvas";
  }();
  return CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 20, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TEST_F(Whandle, NewHandleStoresPaddedRowsBottomUp) {
  // For 3x3 at 8 bits each row has 3 bytes, padded to 4 (rowPad 1), so 12 bytes are stored while
  // biSizeImage stays 9; rows are stored bottom-up, so the input's first row AAA comes last.
  WHANDLE *handle = VRXNewWhandle(3, 3, 8, pixelBlock("AAABBBCCC"));
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->bm->bmWidthBytes, 3);
  EXPECT_EQ(handle->bm->bmPlanes, 1);
  EXPECT_EQ(handle->rowPad, 1);
  EXPECT_EQ(handle->bmih->biSizeImage, 9u);
  EXPECT_EQ(handle->bmih->biHeight, 3);
  EXPECT_EQ(handle->bmih->biXPelsPerMeter, 2834);
  EXPECT_EQ(handle->bm->bmBits, handle->bits);
  EXPECT_EQ(stored(handle, 12), std::string("CCC\0BBB\0AAA\0", 12));
  EXPECT_EQ(VRXGetBitmapColorBits(handle), 8);
  EXPECT_EQ(VRXGetBitmapAdress(handle), handle->bits);
  EXPECT_EQ(VRXGetBitmapHandle(handle), handle->bmih);
}

TEST_F(Whandle, DuplicateKeepsStoredOrderAndCopyIsTheSamePicture) {
  WHANDLE *source = VRXNewWhandle(3, 3, 8, pixelBlock("AAABBBCCC"));
  WHANDLE *duplicate = VRXDupWhandle(source);
  WHANDLE *copy = VRXCpyWhandle(source);
  ASSERT_NE(duplicate, nullptr);
  ASSERT_NE(copy, nullptr);
  const std::string expected("CCC\0BBB\0AAA\0", 12);
  EXPECT_EQ(stored(duplicate, 12), expected);  // the last row too, past the header's image size
  EXPECT_EQ(stored(copy, 12), expected);
  EXPECT_EQ(stored(source, 12), expected);  // the source keeps its own buffer
  // The copy has a pixel buffer of its own rather than sharing the source's.
  EXPECT_NE(copy->bits, source->bits);
}

TEST_F(Whandle, ListKeepsItsLinksThroughDeletions) {
  // With no handles, the anchor VRXfirstinit is both the head and the tail of the list.
  EXPECT_EQ(VRXFindLastWhandle(), &VRXfirstinit);
  EXPECT_EQ(VRXfirst, &VRXfirstinit);
  WHANDLE *a = VRXNewWhandle(2, 2, 16, nullptr);
  WHANDLE *b = VRXNewWhandle(2, 2, 16, nullptr);
  WHANDLE *c = VRXNewWhandle(2, 2, 16, nullptr);
  EXPECT_EQ(VRXFindLastWhandle(), c);
  // Deleting the middle handle links its neighbours to each other in both directions.
  EXPECT_EQ(VRXDeleteWhandle(b), 0);
  EXPECT_EQ(a->next, c);
  EXPECT_EQ(c->prev, a);
  EXPECT_EQ(VRXDeleteWhandle(c), 0);
  EXPECT_EQ(VRXFindLastWhandle(), a);
  // Deleting the tail clears the next link of the new tail.
  EXPECT_EQ(a->next, nullptr);
  EXPECT_EQ(VRXDeleteWhandle(a), 0);
  EXPECT_EQ(VRXFindLastWhandle(), &VRXfirstinit);
}

TEST_F(Whandle, NullHandlesAreReportedAndRefused) {
  imagetests::ConsoleReports console;
  // Deleting a null handle returns 1 rather than 0; the other calls give null or 0. Each report is
  // matched on module, line, function and exact text.
  EXPECT_EQ(VRXDeleteWhandle(nullptr), 1);
  EXPECT_EQ(VRXDupWhandle(nullptr), nullptr);
  EXPECT_EQ(VRXCpyWhandle(nullptr), nullptr);
  EXPECT_EQ(VRXGetBitmapAdress(nullptr), nullptr);
  EXPECT_EQ(VRXGetBitmapColorBits(nullptr), 0);
  EXPECT_EQ(VRXGetHBitmapHandle(nullptr), nullptr);
  EXPECT_TRUE(console.saw("Windows/Whandle", 394, "VRXDeleteWhandle", "Bad handle"));
  EXPECT_TRUE(
      console.saw("Windows/Whandle", 291, "VRXDupWhandle", "Be carefull ! You tryied to duplicate a NULL handle"));
  EXPECT_TRUE(console.saw("Windows/Whandle", 322, "VRXCpyWhandle", "Be carefull ! You tryied to copy a NULL handle"));
}

TEST_F(Whandle, EightBitHandleWarnsAndStartsWithTheImagePalette) {
  imagetests::ConsoleReports console;
  // Fills the image palette with i * 7 truncated to a byte, a pattern the comparison below can
  // recognise; it is zeroed at the end so later tests see an empty palette.
  for (int i = 0; i < 768; ++i) VRXIpalette[i] = static_cast<BYTE>(i * 7);
  WHANDLE *handle = VRXNewWhandle(4, 2, 8, nullptr);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(std::memcmp(handle->palette, VRXIpalette, 768), 0);
  // An 8-bit handle is still created; it only logs this warning.
  EXPECT_TRUE(
      console.saw("Windows/Whandle", 145, "VRXNewWhandle", " Lumivox is running in 16bits color or more only !"));
  std::memset(VRXIpalette, 0, sizeof VRXIpalette);
}

TEST_F(Whandle, SizesThatCannotBeAllocatedGiveNoHandle) {
  imagetests::ConsoleReports console;
  // Zero and negative sides, an image of 70000x70000 pixels, and a width whose byte count at 24
  // bits does not fit in an int; none may yield a handle or a list entry.
  const int sizes[][2] = {{0, 5}, {5, 0}, {-3, 4}, {4, -3}, {70000, 70000}, {0x7FFFFFFF, 2}};
  for (const auto &size : sizes) {
    EXPECT_EQ(VRXNewWhandle(size[0], size[1], 24, nullptr), nullptr) << size[0] << " x " << size[1];
  }
  EXPECT_EQ(VRXFindLastWhandle(), &VRXfirstinit);
  EXPECT_TRUE(console.saw("Windows/Whandle", 127, "VRXNewWhandle", "Bad bitmap size"));
}

TEST_F(Whandle, SurfaceIsMadeOverThePixelsWhenDirectDrawExists) {
  // With a DirectDraw object in VRXlpDD a new handle gets a surface; after it is released and
  // reset to null, the next handle gets none.
  ASSERT_EQ(DirectDrawCreate(nullptr, &VRXlpDD, nullptr), DD_OK);
  WHANDLE *handle = VRXNewWhandle(4, 2, 16, nullptr);
  ASSERT_NE(handle, nullptr);
  EXPECT_NE(handle->surface, nullptr);
  VRXDeleteWhandle(handle);
  VRXlpDD->Release();
  VRXlpDD = nullptr;
  WHANDLE *withoutSurface = VRXNewWhandle(4, 2, 16, nullptr);
  ASSERT_NE(withoutSurface, nullptr);
  EXPECT_EQ(withoutSurface->surface, nullptr);
}

TEST_F(Whandle, FitWindowStretchesThePictureAndBothClearsPaintBlack) {
  HWND window = paintedWindow();
  ASSERT_NE(window, nullptr);
  // One row: a blue pixel then a red one (bytes B, G, R), stretched over 40 x 20.
  WHANDLE *handle = VRXNewWhandle(2, 1, 24, pixelBlock(std::string("\xFF\x00\x00\x00\x00\xFF", 6)));
  // The 2x1 picture is stretched over the 40x20 window, so each source pixel covers half of it: x
  // 5 falls in the blue half and x 35 in the red one.
  VRXInitDIB(handle);
  VRXBltFitWindow(window, handle);
  HDC dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, 5, 10), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 35, 10), RGB(255, 0, 0));
  // Both clear calls are expected to leave black; x 20 lies outside both strips and stays red.
  VRXBltClrWhite(window, 0, 0, 10, 20);
  VRXBltClrBlack(window, 30, 0, 10, 20);
  EXPECT_EQ(GetPixel(dc, 5, 10), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 35, 10), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 20, 10), RGB(255, 0, 0));
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

TEST_F(Whandle, FastAndAutoBlitsBringThePictureToTheScreenDepth) {
  // On a 16-bit screen the fast blit converts the handle to 16 bits; red 255 reads back as 248
  // because a 5-bit channel keeps only the top five bits.
  winlayer::screen::configure(1024, 768, 16);
  HWND window = paintedWindow();
  WHANDLE *handle = VRXNewWhandle(2, 1, 24, pixelBlock(std::string("\xFF\x00\x00\x00\x00\xFF", 6)));
  VRXBltFitWindowFast(window, handle);
  EXPECT_EQ(VRXGetBitmapColorBits(handle), 16);
  HDC dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, 35, 10), RGB(248, 0, 0));
  VRXBltClrBlack(window, 0, 0, 40, 20);
  VRXBltFitWindowAuto(window, handle);
  // The auto blit leaves hDrawDib unset and still paints; blue reads back as 248 for the same
  // 5-bit reason.
  EXPECT_EQ(handle->hDrawDib, nullptr);
  EXPECT_EQ(GetPixel(dc, 5, 10), RGB(0, 0, 248));
  ReleaseDC(window, dc);
  DestroyWindow(window);
}
