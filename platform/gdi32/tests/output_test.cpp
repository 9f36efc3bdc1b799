/*
 * Tests the surface-to-PNG snapshot, read back through libpng's simplified API, and the printer DC
 * that writes a PDF file. Each test writes into its own testsupport::TempDir. readPng packs each
 * pixel the same way Canvas::at does, so the results can be compared directly.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include <testsupport/files.h>

#include "fixtures.h"

using gditest::Canvas;

namespace {

// Reads an RGB PNG back as 0x00RRGGBB pixels.
std::vector<uint32_t> readPng(const std::string &path, int &width, int &height) {
  png_image image{};
  // The simplified API requires the version field to be set before the read begins.
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint32_t> pixels;
  // On any failure the result is an empty vector and width and height are left unchanged.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  // The format is set after the header is read, so the pixels are converted to 3 bytes each. The
  // size is then computed from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, which is what the 3-byte loop below walks.
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return pixels;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3)
    pixels.push_back((bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2]);
  return pixels;
}

}  // namespace

TEST(Snapshot, APngReadsBackWithTheSamePixels) {
  testsupport::TempDir dir;
  Canvas canvas(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) SetPixel(canvas.dc, x, y, RGB(x * 30, y * 50, x * y));
  // A null rectangle saves the whole surface.
  ASSERT_TRUE(winlayer::gdi::savePng(canvas.surface, nullptr, dir.file("all.png").c_str()));
  int width = 0, height = 0;
  std::vector<uint32_t> pixels = readPng(dir.file("all.png"), width, height);
  ASSERT_EQ(width, 7);
  ASSERT_EQ(height, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(pixels[y * 7 + x], canvas.at(x, y)) << x << "," << y;

  RECT part{2, 1, 5, 3};
  ASSERT_TRUE(winlayer::gdi::savePng(canvas.surface, &part, dir.file("part.png").c_str()));
  pixels = readPng(dir.file("part.png"), width, height);
  ASSERT_EQ(width, 3);
  ASSERT_EQ(height, 2);
  EXPECT_EQ(pixels[0], canvas.at(2, 1));
  // The 3 x 2 part starts at (2,1), so pixels[5] is row 1, column 2, which is canvas (4,2).
  EXPECT_EQ(pixels[5], canvas.at(4, 2));

  RECT outside{100, 100, 200, 200};
  // A rectangle entirely outside the surface saves nothing and returns false. So does a path in a
  // folder that does not exist.
  EXPECT_FALSE(winlayer::gdi::savePng(canvas.surface, &outside, dir.file("none.png").c_str()));
  EXPECT_FALSE(winlayer::gdi::savePng(canvas.surface, nullptr, dir.file("missing/folder.png").c_str()));
}

TEST(Printing, WritesOnePdfPagePerPage) {
  testsupport::TempDir dir;
  std::string path = dir.file("out.pdf");
  HDC printer = winlayer::gdi::createPrinterDC(path.c_str());
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
  // A page cannot start before StartDocA.
  EXPECT_EQ(StartPage(printer), SP_ERROR);  // no document yet
  DOCINFOA info{sizeof(DOCINFOA), "Report", nullptr, nullptr, 0};
  EXPECT_GT(StartDocA(printer, &info), 0);
  EXPECT_GT(StartPage(printer), 0);
  EXPECT_TRUE(TextOutA(printer, 0, 0, "Printed line", 12));
  EXPECT_GT(EndPage(printer), 0);
  EXPECT_GT(EndDoc(printer), 0);
  EXPECT_TRUE(DeleteDC(printer));
  std::string pdf = testsupport::readFile(path);
  ASSERT_GT(pdf.size(), 100u);
  EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  // /Count 1 in the PDF shows that exactly one page was written.
  EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
}

TEST(Printing, AnAbortedDocumentLeavesNoFile) {
  testsupport::TempDir dir;
  std::string path = dir.file("aborted.pdf");
  HDC printer = winlayer::gdi::createPrinterDC(path.c_str());
  DOCINFOA info{sizeof(DOCINFOA), "Aborted", nullptr, nullptr, 0};
  ASSERT_GT(StartDocA(printer, &info), 0);
  StartPage(printer);
  EXPECT_GT(AbortDoc(printer), 0);
  // Aborting removes the output file, and after that there is no open document for EndDoc.
  EXPECT_FALSE(testsupport::fileExists(path));
  EXPECT_EQ(EndDoc(printer), SP_ERROR);
  DeleteDC(printer);
}
