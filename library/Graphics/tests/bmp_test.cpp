/*
 * Tests the BMP reader and writer against files built by hand and files made by outside tools.
 * Hand-built files come from bmpFile, which uses le to lay out the file header and the 40-byte
 * information header before the table and pixel data. Outside files come from ImageMagick convert
 * and PIL through imagepeers, and PIL's decoding of each file is the expected picture. Every
 * handle the reader returns is checked as 16 bits per pixel through pixel16, with expected
 * channels cut to five bits by five. The writing tests read the output back with PIL and check
 * header fields at fixed byte offsets.
 */
#include <vrx32.h>
#include <testsupport/files.h>
#include <winlayer/screen.h>

#include <gtest/gtest.h>

#include <string>

#include "imagepeers.h"
#include "picturefiles.h"

namespace {

using imagepeers::five;
using imagepeers::pixel16;
using imagepeers::Rgb;

// Adds nothing to the fixture; it supplies dir, whose file() gives the paths used below.
class BmpFiles : public imagetests::PictureFiles {};

// Little-endian bytes of value, least significant first: le(54, 4) gives 36 00 00 00 in hex.
std::string le(unsigned value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A BMP file from its parts; the data offset follows the colour table.
std::string bmpFile(int width, int height, int bits, int compression, const std::string &table,
                    const std::string &data) {
  // 54 is the 14-byte file header plus the 40-byte information header, so a 1024-byte table puts
  // the pixel data at 1078.
  const unsigned offset = 54 + static_cast<unsigned>(table.size());
  // Field order: signature, file size, reserved word, data offset, header size 40, width, height,
  // one plane, bit count, compression, then 20 zero bytes for the rest of the header; a negative
  // height is written as its two's complement.
  return "BM" + le(offset + static_cast<unsigned>(data.size()), 4) + le(0, 4) + le(offset, 4) + le(40, 4) +
         le(static_cast<unsigned>(width), 4) + le(static_cast<unsigned>(height), 4) + le(1, 2) + le(bits, 2) +
         le(compression, 4) + std::string(20, '\0') + table + data;
}

// A test picture whose rows and columns all differ: top and bottom cannot be confused.
Rgb sample(int x, int y) { return {(x * 37) % 256, y * 60, y < 3 ? 255 - x * 30 : 10}; }

// Draws the same picture as sample() through PIL, so the two formulas must be kept alike; rows
// from y = 3 down take blue 10.
void writeSample(const std::string &path, int width, int height) {
  imagepeers::pil("im=Image.new('RGB',(" + std::to_string(width) + "," + std::to_string(height) +
                      "))\nfor y in range(im.size[1]):\n for x in range(im.size[0]): "
                      "im.putpixel((x,y),((x*37)%256,y*60,255-x*30 if y<3 else 10))\nim.save(sys.argv[1])",
                  path);
}

}  // namespace

// Each peer's conversion is decoded by PIL, and our reading of the same file must match it pixel
// for pixel.
TEST_F(BmpFiles, ReadsWhatPeersWriteAsTheyShowIt) {
  const std::string png = dir.file("sample.png");
  writeSample(png, 7, 5);
  struct Fixture {
    const char *name;
    std::string command;  // makes the file from the sample
  };
  const Fixture fixtures[] = {
      {"rgb24.bmp", "/usr/bin/convert '" + png + "' BMP3:"},
      {"pal8.bmp", "/usr/bin/convert '" + png + "' -type palette BMP3:"},
      {"rle8.bmp", "/usr/bin/convert '" + png + "' -colors 20 -compress RLE BMP3:"},
      {"pal4.bmp", "/usr/bin/convert '" + png + "' -colors 12 BMP3:"},
      // The tool's default output carries the larger information header.
      {"pal8v5.bmp", "/usr/bin/convert '" + png + "' -type palette BMP:"},
      {"rle8v5.bmp", "/usr/bin/convert '" + png + "' -colors 20 -compress RLE BMP:"},
      {"pal4v5.bmp", "/usr/bin/convert '" + png + "' -colors 12 BMP:"},
      {"pil4.bmp",
       "/usr/bin/python3 -c \"import sys; from PIL import Image; Image.open(sys.argv[1]).quantize(12).save(sys.argv[2])\" '" +
           png + "' "},
      {"mono.bmp",
       "/usr/bin/python3 -c \"import sys; from PIL import Image; Image.open(sys.argv[1]).convert('1').save(sys.argv[2])\" '" +
           png + "' "},
  };
  for (const Fixture &f : fixtures) {
    const std::string path = dir.file(f.name);
    // Each command ends with a format prefix such as BMP3:, and the quoted output path is appended
    // to it here.
    imagepeers::run(f.command + "'" + path + "'");
    int width = 0, height = 0;
    const std::vector<Rgb> expected = imagepeers::pilPixels(path, &width, &height);
    // 35 is the 7 x 5 sample; a shorter list means the tool or PIL failed to produce the file.
    ASSERT_EQ(expected.size(), 35u) << f.name;
    WHANDLE *handle = VRXReadBMP(path.c_str());
    ASSERT_NE(handle, nullptr) << f.name;
    EXPECT_EQ(VRXGetBitmapColorBits(handle), 16) << f.name;
    EXPECT_EQ(handle->bm->bmHeight, 5) << f.name;
    // The stored width is 8, not 7, because the reader rounds each row up to a multiple of 4
    // pixels.
    EXPECT_EQ(handle->bm->bmWidth, 8) << f.name;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        // PIL's list is row-major from the top, and pixel16 also counts y from the top.
        const Rgb want = expected[static_cast<size_t>(y * 7 + x)];
        const Rgb got = pixel16(handle, x, y);
        ASSERT_EQ(got, (Rgb{five(want.r), five(want.g), five(want.b)})) << f.name << " at " << x << "," << y;
      }
  }
}

TEST_F(BmpFiles, KeepsRowPaddingAndIgnoresTheOneBitColourTable) {
  // 5 pixels of 8 bits: the 3 padding bytes become columns 5..7 of the handle.
  std::string table(1024, '\0');
  // Table entries are 4 bytes in blue, green, red, reserved order, so index i has red i; the data
  // values are multiples of 8 and survive the 5-bit cut.
  for (int i = 0; i < 256; ++i) table[4 * i + 2] = static_cast<char>(i);  // red ramp
  const std::string eight = dir.file("five.bmp");
  // One row of 5 one-byte pixels is padded to 8 bytes, and the padding bytes 30 38 40 must come
  // back as columns 5 to 7.
  testsupport::writeFile(eight, bmpFile(5, 1, 8, 0, table, std::string("\x08\x10\x18\x20\x28\x30\x38\x40", 8)));
  WHANDLE *handle = VRXReadBMP(eight.c_str());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->bm->bmWidth, 8);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel16(handle, x, 0).r, 8 * (x + 1)) << x;

  // 10 pixels of 1 bit with a red-and-green table: bits give black and white,
  // and the last two pixels of the row are kept.
  const std::string mono = dir.file("mono.bmp");
  // The first table entry is red and the second green, yet the test expects plain black and white.
  testsupport::writeFile(
      mono, bmpFile(10, 2, 1, 0, std::string("\0\0\xFF\0\0\xFF\0\0", 8), std::string("\xA0\x40\0\0\x5F\xC0\0\0", 8)));
  handle = VRXReadBMP(mono.c_str());
  ASSERT_NE(handle, nullptr);
  // Worked: the file's first row A0 40 gives the bits 1010000001, which is rows[1]; its second row
  // 5F C0 gives 0101111111.
  const char *rows[] = {"0101111111", "1010000001"};  // top row is the file's last
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x) {
      // A set bit reads as white, 0xF8 in each channel after the 5-bit cut.
      const int v = rows[y][x] == '1' ? 0xF8 : 0;
      EXPECT_EQ(pixel16(handle, x, y), (Rgb{v, v, v})) << x << "," << y;
    }
}

TEST_F(BmpFiles, DecodesFourBitRunLengthRows) {
  // Palette: index i has red 16 * i. Bottom row: run of 5 alternating 1/2, an
  // absolute run of 3 nibbles (3, 4, 5) with its pad byte, end of line. Top
  // row: a run that would pass the row's end, then end of bitmap.
  std::string table(64, '\0');
  for (int i = 0; i < 16; ++i) table[4 * i + 2] = static_cast<char>(16 * i);
  // Bytes 20 66 ask for 32 pixels of index 6 in an 8-pixel row; only the row is filled and then 00
  // 01 ends the bitmap.
  const std::string data(
      "\x05\x12\x00\x03\x34\x50\x00\x00"
      "\x20\x66\x00\x01",
      12);
  const std::string path = dir.file("rle4.bmp");
  // Compression 2 is 4-bit run length in the BMP format.
  testsupport::writeFile(path, bmpFile(8, 2, 4, 2, table, data));
  WHANDLE *handle = VRXReadBMP(path.c_str());
  ASSERT_NE(handle, nullptr);
  const int bottom[] = {1, 2, 1, 2, 1, 3, 4, 5};
  for (int x = 0; x < 8; ++x) {
    // y = 1 is the file's first stored row, since pixel16 counts from the top.
    EXPECT_EQ(pixel16(handle, x, 1).r, 16 * bottom[x]) << x;
    EXPECT_EQ(pixel16(handle, x, 0).r, 96) << x;
  }
}

TEST_F(BmpFiles, RefusesDamagedFiles) {
  std::string table(1024, '\0');
  // Each of these must be refused: a 4-byte file, a negative height, zero height, 32 bits per
  // pixel, and a 10-byte table where 256 four-byte entries are needed.
  const struct {
    const char *name;
    std::string bytes;
  } cases[] = {
      {"short header", std::string("BM\0\0", 4)},
      {"top-down", bmpFile(4, -2, 8, 0, table, std::string(8, '\1'))},
      {"zero height", bmpFile(4, 0, 8, 0, table, "")},
      {"32 bits", bmpFile(1, 1, 32, 0, "", std::string(4, '\1'))},
      {"short table", bmpFile(4, 1, 8, 0, std::string(10, '\0'), "")},
  };
  // One path is rewritten for every case.
  for (const auto &c : cases) {
    const std::string path = dir.file("bad.bmp");
    testsupport::writeFile(path, c.bytes);
    EXPECT_EQ(VRXReadBMP(path.c_str()), nullptr) << c.name;
  }
  EXPECT_EQ(VRXReadBMP(dir.file("missing.bmp").c_str()), nullptr);
  // Runs past the row, absolute runs past the file, and a truncated file are read without overrun.
  const std::string path = dir.file("runs.bmp");
  // Compression 1 is 8-bit run length: FF 01 asks for 255 pixels in a 4-pixel row, 00 09 asks for
  // 9 absolute bytes where only 5 remain, and no end-of-bitmap follows.
  testsupport::writeFile(path, bmpFile(4, 3, 8, 1, table, std::string("\xFF\x01\x00\x09\x01\x02\x00\xFF\x07", 9)));
  WHANDLE *handle = VRXReadBMP(path.c_str());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->bm->bmWidth, 4);
}

TEST_F(BmpFiles, WritesSixteenBitsAsTwentyFourTheRightWayUp) {
  const std::string png = dir.file("sample.png");
  writeSample(png, 6, 4);
  const std::string bmp = dir.file("in.bmp");
  imagepeers::run("/usr/bin/convert '" + png + "' BMP3:'" + bmp + "'");
  WHANDLE *handle = VRXReadBMP(bmp.c_str());
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(handle->bm->bmWidth, 8);  // rounded up to 4 pixels
  const std::string out = dir.file("out.bmp");
  // A return of 0 is success; the next check shows the handle is still 16 bits after writing.
  EXPECT_EQ(VRXWriteBMP(out.c_str(), handle), 0);
  EXPECT_EQ(VRXGetBitmapColorBits(handle), 16);
  const std::string file = testsupport::readFile(out);
  ASSERT_GE(file.size(), 54u);
  // Offset 10 is the data offset, where 54 means no colour table, and offset 28 is the bit count.
  EXPECT_EQ(file.substr(10, 4), le(54, 4));
  EXPECT_EQ(file.substr(28, 2), le(24, 2));
  // 8 pixels x 3 bytes is 24 bytes a row, already a multiple of 4, times 4 rows.
  EXPECT_EQ(file.size(), 54u + 24 * 4);
  int width = 0, height = 0;
  const std::vector<Rgb> peer = imagepeers::pilPixels(out, &width, &height);
  // The padding columns are written too, so the peer sees width 8.
  ASSERT_EQ(width, 8);
  ASSERT_EQ(height, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const Rgb want = sample(x, y);
      // The 5-bit channels are written unchanged, and rows come out top first without being
      // flipped.
      EXPECT_EQ(peer[static_cast<size_t>(y * 8 + x)], (Rgb{five(want.r), five(want.g), five(want.b)})) << x << "," << y;
    }
}

TEST_F(BmpFiles, WritesEightBitHandlesWithTheirPalette) {
  // 3 x 2 palette picture, top row indexes 1 2 3, bottom row 4 5 6.
  for (int i = 0; i < 256; ++i) {
    // Entry i is (10i, 0, 255 - i); indexes up to 6 keep 10i within a byte.
    VRXIpalette[3 * i] = static_cast<BYTE>(i * 10);
    VRXIpalette[3 * i + 1] = 0;
    VRXIpalette[3 * i + 2] = static_cast<BYTE>(255 - i);
  }
  BYTE *block = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, 6));
  const BYTE indexes[6] = {1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 6; ++i) block[i] = indexes[i];
  WHANDLE *handle = VRXNewWhandle(3, 2, 8, block);
  ASSERT_NE(handle, nullptr);
  const std::string out = dir.file("pal.bmp");
  EXPECT_EQ(VRXWriteBMP(out.c_str(), handle), 0);
  const std::string file = testsupport::readFile(out);
  // 1078 = 54 + 256 x 4, a full table before the data; each 3-byte row pads to 4, so the file size
  // at offset 2 is 1078 + 8.
  EXPECT_EQ(file.substr(10, 4), le(1078, 4));
  EXPECT_EQ(file.substr(2, 4), le(1078 + 2 * 4, 4));
  EXPECT_EQ(file.size(), 1078u + 8);
  const std::vector<Rgb> peer = imagepeers::pilPixels(out);
  ASSERT_EQ(peer.size(), 6u);
  // The peer decodes through the written table, giving (10i, 0, 255 - i) for each index, top row
  // first.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(peer[static_cast<size_t>(i)], (Rgb{indexes[i] * 10, 0, 255 - indexes[i]})) << i;
}
