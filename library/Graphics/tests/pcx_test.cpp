/*
 * Tests the PCX reader and writer in four ways. A three-pixel 24-bit handle is written and its
 * run-length planes are checked byte by byte. Files made by the image library peer are read,
 * rewritten and read back by the peer. A hand-built single-plane 24-bit file is decoded. Damaged
 * headers must be refused without any console report. Both pixel16 and five compare colours at
 * five bits per channel, which matches the 16-bit screen that the fixture sets up.
 */
#include <vrx32.h>
#include <testsupport/files.h>
#include <winlayer/screen.h>

#include <gtest/gtest.h>

#include <string>

#include "../../Video/tests/reports.h"
#include "imagepeers.h"
#include "picturefiles.h"

namespace {

using imagepeers::five;
using imagepeers::pixel16;
using imagepeers::Rgb;

class PcxFiles : public imagetests::PictureFiles {};

void writeSample(const std::string &path, int width, int height) {
  imagepeers::pil("im=Image.new('RGB',(" + std::to_string(width) + "," + std::to_string(height) +
                      "))\nfor y in range(im.size[1]):\n for x in range(im.size[0]): "
                      "im.putpixel((x,y),((x*37)%256,y*60,255-x*30 if y<3 else 10))\nim.save(sys.argv[1])",
                  path);
}

// A version 5 run-length header of the given size and layout.
std::string header(int xmax, int ymax, int bits, int planes, int lineBytes) {
  // The 128 bytes start zeroed, so xmin and ymin stay 0. The reader's width is then xmax + 1 and
  // its height ymax + 1. For example, header(1, 1, ...) gives the 2 x 2 picture checked below.
  std::string h(128, '\0');
  h[0] = 10;
  h[1] = 5;
  h[2] = 1;
  h[3] = static_cast<char>(bits);
  // Every two-byte field is little-endian, low byte first. For example, xmax 0x0102 is stored as
  // 02 01.
  h[8] = static_cast<char>(xmax);
  h[9] = static_cast<char>(xmax >> 8);
  h[10] = static_cast<char>(ymax);
  h[11] = static_cast<char>(ymax >> 8);
  // Byte 65 holds the plane count, and bytes 66-67 hold the bytes of one plane's line.
  h[65] = static_cast<char>(planes);
  h[66] = static_cast<char>(lineBytes);
  h[67] = static_cast<char>(lineBytes >> 8);
  return h;
}

}  // namespace

TEST_F(PcxFiles, PacksPlanesWithTheRunLengthCode) {
  // Three pixels B, G, R: red plane 41 41 41, green C5 00 01, blue 07 07 08.
  BYTE *block = imagetests::pixelBlock(std::string("\x07\xC5\x41\x07\x00\x41\x08\x01\x41", 9));
  WHANDLE *handle = VRXNewWhandle(3, 1, 24, block);
  ASSERT_NE(handle, nullptr);
  const std::string path = dir.file("runs.pcx");
  EXPECT_NE(VRXWritePCX(path.c_str(), handle), 1);
  EXPECT_EQ(VRXGetBitmapColorBits(handle), 24);
  const std::string file = testsupport::readFile(path);
  ASSERT_EQ(file.size(), 128u + 11);
  // The header reads: marker 0A, version 5, run-length coding, 8 bits per plane, xmin and ymin 0,
  // and xmax 2. With ymax 0 that makes a 3 x 1 picture.
  EXPECT_EQ(file.substr(0, 12), std::string("\x0A\x05\x01\x08\0\0\0\0\x02\0\0\0", 12));
  // The file has three planes of 3 bytes each, one plane per colour.
  EXPECT_EQ(file.substr(65, 3), std::string("\x03\x03\x00", 3));
  // A byte of C0 or above would be read as a run count, so green's C5 has to go out as the
  // one-byte run C1 C5.
  EXPECT_EQ(file.substr(128), std::string("\xC2\x41\x41\xC1\xC5\x00\x01\xC1\x07\x07\x08", 11));
}

TEST_F(PcxFiles, RoundTripsThroughPeersTheRightWayUp) {
  const std::string png = dir.file("sample.png");
  writeSample(png, 7, 5);
  // Files written by the peers: 24-bit, 8-bit palette and 1-bit.
  const struct {
    const char *name;
    const char *mode;
  } peers[] = {{"rgb.pcx", "RGB"}, {"pal.pcx", "P"}, {"mono.pcx", "1"}};
  for (const auto &p : peers) {
    const std::string path = dir.file(p.name);
    // The image library saves the sample in the requested mode. For "P" it quantizes to 30
    // colours, which gives a palette file.
    imagepeers::run(
        "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]); "
        "(im.quantize(30) if sys.argv[3]=='P' else im.convert(sys.argv[3])).save(sys.argv[2])\" '" +
        png + "' '" + path + "' " + p.mode);
    const std::vector<Rgb> expected = imagepeers::pilPixels(path);
    ASSERT_EQ(expected.size(), 35u) << p.name;
    WHANDLE *handle = VRXReadPCX(path.c_str());
    ASSERT_NE(handle, nullptr) << p.name;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const Rgb want = expected[static_cast<size_t>(y * 7 + x)];
        ASSERT_EQ(pixel16(handle, x, y), (Rgb{five(want.r), five(want.g), five(want.b)}))
            << p.name << " " << x << "," << y;
      }
    // What we write, the peer reads as the same picture.
    const std::string out = dir.file(std::string("out_") + p.name);
    EXPECT_NE(VRXWritePCX(out.c_str(), handle), 1);
    // The reader gives 16-bit pixels here, and writing must leave the handle at that depth.
    EXPECT_EQ(VRXGetBitmapColorBits(handle), 16);
    int width = 0;
    // The file written here may have rows wider than 7 pixels. The rows are therefore indexed by
    // the width that the peer reports, not by 7.
    const std::vector<Rgb> back = imagepeers::pilPixels(out, &width);
    ASSERT_EQ(back.size(), static_cast<size_t>(width * 5)) << p.name;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const Rgb want = expected[static_cast<size_t>(y * 7 + x)];
        EXPECT_EQ(back[static_cast<size_t>(y * width + x)], (Rgb{five(want.r), five(want.g), five(want.b)}))
            << p.name << " " << x << "," << y;
      }
  }
}

TEST_F(PcxFiles, ReadsSinglePlane24BitPixelsAsBlueGreenRed) {
  // Two rows of two pixels; the second row is one run of a grey.
  const std::string path = dir.file("single.pcx");
  // xmax 1 and ymax 1 give a 2 x 2 picture: one plane of 24 bits with 6 bytes per line. Row 0
  // decodes to 10 80 F8 00 08 F0, with F8 and F0 escaped as one-byte runs. Row 1 is C6 40, six
  // bytes of 0x40.
  testsupport::writeFile(path, header(1, 1, 24, 1, 6) + std::string("\x10\x80\xC1\xF8\x00\x08\xC1\xF0\xC6\x40", 10));
  WHANDLE *handle = VRXReadPCX(path.c_str());
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(handle->bm->bmWidth, 2);
  ASSERT_EQ(handle->bm->bmHeight, 2);
  // The first three bytes, 10 80 F8, are taken as blue, green and red, so red is F8.
  EXPECT_EQ(pixel16(handle, 0, 0), (Rgb{0xF8, 0x80, 0x10}));
  EXPECT_EQ(pixel16(handle, 1, 0), (Rgb{0xF0, 0x08, 0x00}));
  EXPECT_EQ(pixel16(handle, 0, 1), (Rgb{0x40, 0x40, 0x40}));
  EXPECT_EQ(pixel16(handle, 1, 1), (Rgb{0x40, 0x40, 0x40}));
}

TEST_F(PcxFiles, RefusesDamagedFilesQuietly) {
  imagetests::ConsoleReports console;
  const struct {
    const char *name;
    std::string bytes;
  } cases[] = {
      {"not a PCX", std::string(200, '\x0B')},          {"short header", std::string("\x0A\x05", 2)},
      {"negative width", header(0xFFFF, 3, 8, 1, 4)},   {"line shorter than width", header(9, 1, 8, 1, 4)},
      {"four planes", header(3, 1, 1, 4, 2)},           {"huge", header(0x7FFE, 0x7FFE, 8, 3, 0x7FFF)},
      {"24 bits in no plane", header(3, 1, 24, 0, 12)}, {"24 bits in two planes", header(3, 1, 24, 2, 12)},
  };
  for (const auto &c : cases) {
    const std::string path = dir.file("bad.pcx");
    testsupport::writeFile(path, c.bytes);
    EXPECT_EQ(VRXReadPCX(path.c_str()), nullptr) << c.name;
  }
  // No refusal may leave a report that contains "PCX".
  EXPECT_EQ(console.reports().find("PCX"), std::string::npos);
  // A stream that ends early, with a run longer than the rows, still gives the picture.
  const std::string path = dir.file("short.pcx");
  // xmax 3 gives 4 pixels of 8 bits, so the 4-byte line is full. The run FF 07 asks for 63 copies
  // of 07, far more than the picture's 8 bytes, and then the stream stops.
  testsupport::writeFile(path, header(3, 1, 8, 1, 4) + "\xFF\x07");
  WHANDLE *handle = VRXReadPCX(path.c_str());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->bm->bmWidth, 4);
}
