#include <gtest/gtest.h>
#include <testsupport/files.h>
#include <vrx32.h>
#include <winlayer/screen.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "../../Video/tests/reports.h"
#include "imagepeers.h"
#include "picturefiles.h"

namespace {

using imagepeers::five;
using imagepeers::pixel16;
using imagepeers::Rgb;

class JpegFiles : public imagetests::PictureFiles {};

bool near(const Rgb &a, const Rgb &b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A 24-bit handle of odd width (rows padded): the top half red, the bottom blue.
WHANDLE *redOverBlue(int width, int height) {
  WHANDLE *handle = VRXNewWhandle(width, height, 24, nullptr);
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      BYTE *at = handle->bits + stride * static_cast<size_t>(height - 1 - y) + 3 * x;
      const bool top = y < height / 2;
      at[0] = top ? 0 : 200, at[1] = 16, at[2] = top ? 220 : 0;
    }
  return handle;
}

// The bare codec fed top-first red, green, blue rows at default settings.
std::string plainJpeg(const WHANDLE *handle, int quality, bool progressive = false) {
  jpeg_compress_struct codec;
  jpeg_error_mgr errors;
  codec.err = jpeg_std_error(&errors);
  jpeg_create_compress(&codec);
  unsigned char *out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&codec, &out, &size);
  const int width = handle->bm->bmWidth, height = handle->bm->bmHeight;
  codec.image_width = static_cast<JDIMENSION>(width);
  codec.image_height = static_cast<JDIMENSION>(height);
  codec.input_components = 3;
  codec.in_color_space = JCS_RGB;
  jpeg_set_defaults(&codec);
  jpeg_set_quality(&codec, quality, TRUE);
  if (progressive) jpeg_simple_progression(&codec);
  jpeg_start_compress(&codec, TRUE);
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  std::vector<JSAMPLE> rgb(static_cast<size_t>(width) * 3);
  for (int y = height - 1; y >= 0; --y) {
    const BYTE *bgr = handle->bits + stride * static_cast<size_t>(y);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = bgr[i + 2], rgb[i + 1] = bgr[i + 1], rgb[i + 2] = bgr[i];
    JSAMPROW row = rgb.data();
    jpeg_write_scanlines(&codec, &row, 1);
  }
  jpeg_finish_compress(&codec);
  jpeg_destroy_compress(&codec);
  std::string bytes(reinterpret_cast<char *>(out), size);
  std::free(out);
  return bytes;
}

// The most memory the process has held since the last call, in kB (the
// kernel's high-water mark, reset each time).
long residentPeakSinceLastCall() {
  std::ifstream status("/proc/self/status");
  std::string line;
  long peak = -1;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) peak = std::stol(line.substr(6));
  std::ofstream("/proc/self/clear_refs") << "5";
  return peak;
}

}  // namespace

TEST_F(JpegFiles, WritesWhatTheBareCodecWritesFromTheSamePixels) {
  std::mt19937 engine(11);
  for (int width : {1, 7, 37}) {
    WHANDLE *handle = VRXNewWhandle(width, 23, 24, nullptr);
    const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
    for (size_t i = 0; i < stride * 23; ++i) handle->bits[i] = static_cast<BYTE>(engine());
    for (int quality : {75, 95}) {
      const std::string path = dir.file("same.jpg");
      ASSERT_NE(VRXWriteJPG(path.c_str(), handle, quality), 1);
      EXPECT_EQ(testsupport::readFile(path), plainJpeg(handle, quality)) << width << " wide at " << quality;
    }
    VRXDeleteWhandle(handle);
  }
}

TEST_F(JpegFiles, ReadsBaselineAndProgressiveFilesAsPeersDecodeThem) {
  const std::string png = dir.file("sample.png");
  imagepeers::pil(
      "im=Image.new('RGB',(21,13))\nfor y in range(13):\n for x in range(21): "
      "im.putpixel((x,y),(x*12, y*19, 255 if y<4 else 30))\nim.save(sys.argv[1])",
      png);
  const struct {
    const char *name;
    std::string command;
  } peers[] = {
      {"baseline.jpg", "/usr/bin/convert '" + png + "' -quality 90 JPEG:"},
      {"progressive.jpg", "/usr/bin/convert '" + png + "' -interlace JPEG -quality 90 JPEG:"},
      {"grey.jpg", "/usr/bin/convert '" + png + "' -colorspace Gray -type Grayscale -quality 90 JPEG:"},
      {"pil.jpg",
       "/usr/bin/python3 -c \"import sys; from PIL import Image; "
       "Image.open(sys.argv[1]).save(sys.argv[2], quality=85, progressive=True)\" '" +
           png + "' "},
  };
  for (const auto &p : peers) {
    const std::string path = dir.file(p.name);
    imagepeers::run(p.command + "'" + path + "'");
    const std::vector<Rgb> expected = imagepeers::pilPixels(path);
    ASSERT_EQ(expected.size(), 21u * 13) << p.name;
    WHANDLE *handle = VRXReadJPG(path.c_str());
    ASSERT_NE(handle, nullptr) << p.name;
    ASSERT_EQ(handle->bm->bmWidth, 21);
    ASSERT_EQ(handle->bm->bmHeight, 13);
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 21; ++x) {
        const Rgb want = expected[static_cast<size_t>(y * 21 + x)];
        ASSERT_EQ(pixel16(handle, x, y), (Rgb{five(want.r), five(want.g), five(want.b)}))
            << p.name << " " << x << "," << y;
      }
    // The decoder writes the pixels into a block it was given unfilled; the
    // two padding bytes of each odd-width row must still read as zero.
    ASSERT_EQ(handle->rowPad, 2);
    for (int row = 0; row < 13; ++row)
      EXPECT_EQ(handle->bits[row * 44 + 42] | handle->bits[row * 44 + 43], 0) << p.name << " row " << row;
  }
}

TEST_F(JpegFiles, WritesTheRightWayUpAndBringsTheHandleBack) {
  const struct { int depth; } cases[] = {{24}, {16}};
  for (const auto &c : cases) {
    WHANDLE *handle = redOverBlue(7, 6);
    if (c.depth == 16) VRXAjustPalette(handle, 16);
    const std::string path = dir.file("ours.jpg");
    EXPECT_NE(VRXWriteJPG(path.c_str(), handle, 95), 1);
    EXPECT_EQ(VRXGetBitmapColorBits(handle), c.depth);
    EXPECT_EQ(testsupport::readFile(path).substr(6, 4), "JFIF");
    int width = 0, height = 0;
    const std::vector<Rgb> back = imagepeers::pilPixels(path, &width, &height);
    ASSERT_EQ(width, 7);
    ASSERT_EQ(height, 6);
    EXPECT_TRUE(near(back.front(), Rgb{220, 16, 0}, 24)) << back.front().r << "," << back.front().b;
    EXPECT_TRUE(near(back.back(), Rgb{0, 16, 200}, 24)) << back.back().r << "," << back.back().b;
    // Our reader takes back what we wrote.
    WHANDLE *read = VRXReadJPG(path.c_str());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(near(pixel16(read, 0, 0), Rgb{five(back.front().r), five(back.front().g), five(back.front().b)}, 8));
  }
}

TEST_F(JpegFiles, RefusesExifQuietlyAndSurvivesFatalCodecErrors) {
  imagetests::ConsoleReports console;
  WHANDLE *handle = redOverBlue(8, 8);
  const std::string good = dir.file("good.jpg");
  ASSERT_NE(VRXWriteJPG(good.c_str(), handle, 75), 1);
  std::string exif = testsupport::readFile(good);
  exif.replace(6, 4, "Exif");
  const std::string exifPath = dir.file("exif.jpg");
  testsupport::writeFile(exifPath, exif);
  EXPECT_EQ(VRXReadJPG(exifPath.c_str()), nullptr);
  EXPECT_EQ(console.reports().find("Jpeg"), std::string::npos);

  // JFIF in the head but no picture after it: the codec gives up, we go on.
  const std::string broken = dir.file("broken.jpg");
  testsupport::writeFile(broken, "JFIF" + std::string(60, 'x'));
  EXPECT_EQ(VRXReadJPG(broken.c_str()), nullptr);
  EXPECT_TRUE(console.saw("Graphics/Jpeg/Jerror", 92, "JPEG outputmessage", "Not a JPEG file: starts with 0x4a 0x46"));
  EXPECT_NE(console.reports().find("Graphics/Jpeg/Jerror, Line 70"), std::string::npos);

  // Cut short, the picture still comes with the codec's warning.
  const std::string cut = dir.file("cut.jpg");
  const std::string whole = testsupport::readFile(good);
  testsupport::writeFile(cut, whole.substr(0, whole.size() - 8));
  EXPECT_NE(VRXReadJPG(cut.c_str()), nullptr);
  EXPECT_NE(console.reports().find("Premature end of JPEG file"), std::string::npos);

  EXPECT_EQ(VRXWriteJPG(dir.file("no/such/folder.jpg").c_str(), handle, 75), 1);
  EXPECT_TRUE(console.saw("Graphics/Jpeg", 62, "VRXWriteJPG", "Can't open File"));
  EXPECT_EQ(VRXGetBitmapColorBits(handle), 24);

  // A full disk fails the codec in the middle of the rows: the call fails and
  // leaves nothing behind (the leak checker watches the way out).
  WHANDLE *large = redOverBlue(300, 200);
  EXPECT_EQ(VRXWriteJPG("/dev/full", large, 90), 1);
  EXPECT_TRUE(
      console.saw("Graphics/Jpeg/Jerror", 92, "JPEG outputmessage", "Output file write error --- out of disk space?"));
  EXPECT_EQ(VRXGetBitmapColorBits(large), 24);
}

// A progressive file makes the codec hold the whole picture's coefficients
// before the first row: a header declaring 8200 x 8200 pixels (past the
// readers' bound) must be refused before that, not after ~220 MB.
TEST_F(JpegFiles, RefusesAPictureTooLargeBeforeTheCodecSetsUpForIt) {
  WHANDLE *handle = redOverBlue(16, 16);
  std::string bytes = plainJpeg(handle, 75, true);
  VRXDeleteWhandle(handle);
  const size_t frame = bytes.find("\xFF\xC2");
  ASSERT_NE(frame, std::string::npos);
  for (size_t at : {frame + 5, frame + 7}) bytes[at] = '\x20', bytes[at + 1] = '\x08';
  const std::string path = dir.file("huge.jpg");
  testsupport::writeFile(path, bytes);
  residentPeakSinceLastCall();  // only to start the mark afresh
  const long before = residentPeakSinceLastCall();
  EXPECT_EQ(VRXReadJPG(path.c_str()), nullptr);
  EXPECT_LT(residentPeakSinceLastCall() - before, 64 * 1024);
}
