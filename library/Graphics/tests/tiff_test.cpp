/*
 * Tests the library's TIFF reader and writer against files that outside tools (Python with PIL,
 * ImageMagick's convert and identify) make or read back, and against small files built byte by
 * byte. The helpers build an uncompressed little-endian TIFF from parts, and a 24-bit handle with
 * a known pattern whose expected colours the tests can compute. Pixels are compared through
 * pixel16 and five, so a match holds only to the precision those helpers keep. The last test
 * checks that bad files give null and leave reports, without ending the program.
 */
#include <gtest/gtest.h>
#include <testsupport/files.h>
#include <vrx32.h>
#include <winlayer/agent.h>
#include <winlayer/screen.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../Video/tests/reports.h"
#include "imagepeers.h"
#include "picturefiles.h"

namespace {

using imagepeers::five;
using imagepeers::pixel16;
using imagepeers::Rgb;

class TiffFiles : public imagetests::PictureFiles {};

// Emits the low `bytes` bytes of value, lowest first: le(42, 2) gives 0x2A then 0x00.
std::string le(unsigned value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// An uncompressed TIFF with one strip of `pixels` (at `stripAt` when given)
// and a colour map (256 red values, then green, then blue) when one is given.
struct TiffParts {
  int width, height, bits, samples, photometric;
  std::string pixels;
  std::vector<unsigned> map;
  unsigned stripAt = 0;
};

// Lays out the 8-byte header, then the colour map at offset 8, then the pixels, then the IFD.
// Putting the IFD last means its offset is known once the map and pixels are sized: a 768-value
// map puts the pixels at 8 + 1536 = 1544, and 6 pixel bytes put the IFD at 1550.
std::string tiffFile(const TiffParts &t) {
  const unsigned mapAt = 8, pixelsAt = mapAt + 2 * static_cast<unsigned>(t.map.size());
  const unsigned ifdAt = pixelsAt + static_cast<unsigned>(t.pixels.size());
  std::string file = "II" + le(42, 2) + le(ifdAt, 4);
  for (unsigned value : t.map) file += le(value, 2);
  file += t.pixels;
  auto entry = [](unsigned tag, unsigned type, unsigned count, unsigned value) {
    return le(tag, 2) + le(type, 2) + le(count, 4) + le(value, 4);
  };
  const unsigned w = static_cast<unsigned>(t.width), h = static_cast<unsigned>(t.height);
  const unsigned bits = static_cast<unsigned>(t.bits), samples = static_cast<unsigned>(t.samples);
  // Tags go in ascending order: width, height, bits per sample, compression 1 (none), photometric,
  // strip offset, samples, rows per strip equal to the height (so one strip), and the strip byte
  // count. For 4x2 16-bit RGB, (4 * 16 * 3 + 7) / 8 * 2 = 48 bytes.
  std::string entries = entry(256, 4, 1, w) + entry(257, 4, 1, h) + entry(258, 3, 1, bits) + entry(259, 3, 1, 1) +
                        entry(262, 3, 1, static_cast<unsigned>(t.photometric)) +
                        entry(273, 4, 1, t.stripAt ? t.stripAt : pixelsAt) + entry(277, 3, 1, samples) +
                        entry(278, 4, 1, h) + entry(279, 4, 1, (w * bits * samples + 7) / 8 * h);
  // The nine entries above. The colour map tag 320 is appended after them, which keeps the order
  // ascending, and it raises the count.
  int count = 9;
  if (!t.map.empty()) entries += entry(320, 3, static_cast<unsigned>(t.map.size()), mapAt), ++count;
  // The entry count, the entries and a zero next-IFD offset, which ends the chain.
  return file + le(static_cast<unsigned>(count), 2) + entries + le(0, 4);
}

// A 24-bit handle of odd width: top rows orange, bottom rows teal, a white column at x = 2.
WHANDLE *twoColoured(int width, int height) {
  WHANDLE *handle = VRXNewWhandle(width, height, 24, nullptr);
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Stored rows run bottom-up, so for height 6 the top row y = 0 lands in stored row 5; bytes
      // go blue, green, red.
      BYTE *at = handle->bits + stride * static_cast<size_t>(height - 1 - y) + 3 * x;
      // For height 6, rows 0 to 2 are orange and rows 3 to 5 teal.
      const Rgb c = x == 2 ? Rgb{255, 255, 255} : y < height / 2 ? Rgb{240, 128, 8} : Rgb{8, 160, 152};
      at[0] = static_cast<BYTE>(c.b), at[1] = static_cast<BYTE>(c.g), at[2] = static_cast<BYTE>(c.r);
    }
  return handle;
}

// The same pattern as twoColoured, in top-down coordinates, for checking what peers read back.
Rgb expectedTwoColoured(int x, int y, int height) {
  return x == 2 ? Rgb{255, 255, 255} : y < height / 2 ? Rgb{240, 128, 8} : Rgb{8, 160, 152};
}

}  // namespace

// Each peer turns one 9x7 PNG into a TIFF variant. The expected pixels come from PIL reading that
// same TIFF, so a lossy step such as quantizing to 40 colours shows up on both sides.
TEST_F(TiffFiles, ReadsRgbAndPaletteFilesThatPeersWrite) {
  const std::string png = dir.file("sample.png");
  imagepeers::pil(
      "im=Image.new('RGB',(9,7))\nfor y in range(7):\n for x in range(9): "
      "im.putpixel((x,y),((x*29)%256, y*36, 250 if y<2 else 20))\nim.save(sys.argv[1])",
      png);
  const std::string pil = "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]); ";
  // Colour maps are scaled by 255 / 65535 where PIL takes the high byte, so a
  // palette channel may read one below PIL's.
  const struct {
    const char *name;
    std::string command;
    bool palette;
  } peers[] = {
      {"rgb_lzw.tif", pil + "im.save(sys.argv[2], compression='tiff_lzw')\" '" + png + "' ", false},
      {"rgb_packbits.tif", pil + "im.save(sys.argv[2], compression='packbits')\" '" + png + "' ", false},
      {"rgba.tif", pil + "im.convert('RGBA').save(sys.argv[2])\" '" + png + "' ", false},
      {"pal_lzw.tif", pil + "im.quantize(40).save(sys.argv[2], compression='tiff_lzw')\" '" + png + "' ", true},
      {"pal_magick.tif", "/usr/bin/convert '" + png + "' -colors 30 -type palette -compress RLE TIFF:", true},
      {"pal4_magick.tif", "/usr/bin/convert '" + png + "' -colors 12 -type palette -depth 4 -compress LZW TIFF:", true},
  };
  for (const auto &p : peers) {
    const std::string path = dir.file(p.name);
    // The output path is quoted and appended; for convert it follows the "TIFF:" prefix.
    imagepeers::run(p.command + "'" + path + "'");
    const std::vector<Rgb> expected = imagepeers::pilPixels(path);
    // 63 = 9 x 7 pixels.
    ASSERT_EQ(expected.size(), 63u) << p.name;
    WHANDLE *handle = VRXReadTIF(path.c_str());
    ASSERT_NE(handle, nullptr) << p.name;
    ASSERT_EQ(handle->bm->bmWidth, 9);
    ASSERT_EQ(handle->bm->bmHeight, 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        const Rgb want = expected[static_cast<size_t>(y * 9 + x)];
        const Rgb got = pixel16(handle, x, y);
        auto same = [&p](int ours, int theirs) {
          // theirs > 0 keeps theirs - 1 from going below zero; a palette channel PIL reads as 128
          // passes as five(128) or five(127).
          return ours == five(theirs) || (p.palette && theirs > 0 && ours == five(theirs - 1));
        };
        ASSERT_TRUE(same(got.r, want.r) && same(got.g, want.g) && same(got.b, want.b))
            << p.name << " " << x << "," << y;
      }
  }
}

TEST_F(TiffFiles, ScalesSixteenBitColourMapsAndKeepsEightBitOnes) {
  // Entry 1 is (200, 100, 50) in 8-bit values; the 16-bit map says the same times 257.
  const struct {
    const char *name;
    unsigned scale;
  } cases[] = {{"8-bit map", 1}, {"16-bit map", 257}};
  for (const auto &c : cases) {
    std::vector<unsigned> map(768, 0);
    // Indexes 1, 257 and 513 are entry 1's red, green and blue. Entry 2 has red only, so it reads
    // (255, 0, 0).
    map[1] = 200 * c.scale, map[256 + 1] = 100 * c.scale, map[512 + 1] = 50 * c.scale;
    map[2] = 255 * c.scale;
    const std::string path = dir.file("map.tif");
    // A 3x2 8-bit palette picture: row 0 is entries 1, 2, 0, and row 1 is 0, 0, 1, so (2, 1) shows
    // entry 1 again.
    testsupport::writeFile(path, tiffFile({3, 2, 8, 1, 3, std::string("\x01\x02\x00\x00\x00\x01", 6), map}));
    WHANDLE *handle = VRXReadTIF(path.c_str());
    ASSERT_NE(handle, nullptr) << c.name;
    EXPECT_EQ(pixel16(handle, 0, 0), (Rgb{five(200), five(100), five(50)})) << c.name;
    EXPECT_EQ(pixel16(handle, 1, 0), (Rgb{five(255), 0, 0})) << c.name;
    EXPECT_EQ(pixel16(handle, 2, 1), (Rgb{five(200), five(100), five(50)})) << c.name;
    // 200 is expected at either scale, so a map of 200 * 257 must come out as 200.
    EXPECT_EQ(VRXIpalette[3], 200) << c.name;
  }
}

// Writes a 7x6 handle at depths 24, 16 and 8, with TIFF compression codes 1 (none), 5 (LZW) and
// 32773 (PackBits). Each file is checked by identify's size, by PIL's pixels and by the library's
// own reader.
TEST_F(TiffFiles, WritesWhatPeersReadTheRightWayUp) {
  const struct {
    const char *name;
    int depth;
    int compression;
  } cases[] = {
      {"rgb_none.tif", 24, 1}, {"rgb_lzw.tif", 24, 5},    {"rgb_packbits.tif", 24, 32773},
      {"from16.tif", 16, 5},   {"palette_lzw.tif", 8, 5},
  };
  for (const auto &c : cases) {
    WHANDLE *handle = twoColoured(7, 6);
    // Cases other than 24 bits first pass the handle through VRXAjustPalette at that depth.
    if (c.depth != 24) VRXAjustPalette(handle, c.depth);
    const std::string path = dir.file(c.name);
    EXPECT_EQ(VRXWriteTIF(path.c_str(), handle, c.compression), 0) << c.name;
    // A 16-bit handle stays at 24 bits; the others are as they were.
    EXPECT_EQ(VRXGetBitmapColorBits(handle), c.depth == 16 ? 24 : c.depth) << c.name;
    const std::string magick = imagepeers::run("/usr/bin/identify -format '%w %h' '" + path + "' 2>&1");
    EXPECT_EQ(magick, "7 6") << c.name;
    const std::vector<Rgb> back = imagepeers::pilPixels(path);
    ASSERT_EQ(back.size(), 42u) << c.name;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 7; ++x) {
        const Rgb want = expectedTwoColoured(x, y, 6);
        const Rgb got = back[static_cast<size_t>(y * 7 + x)];
        // 16 bits and the quantizer keep 5 bits of each channel.
        const Rgb cmp = c.depth == 24 ? want : Rgb{five(want.r), five(want.g), five(want.b)};
        // At 24 bits the match must be exact; otherwise both sides are compared after five.
        EXPECT_TRUE(c.depth == 24 ? got == cmp : (five(got.r) == cmp.r && five(got.g) == cmp.g && five(got.b) == cmp.b))
            << c.name << " " << x << "," << y << ": " << got.r << "," << got.g << "," << got.b;
      }
    // Our reader takes back what we wrote.
    WHANDLE *read = VRXReadTIF(path.c_str());
    ASSERT_NE(read, nullptr) << c.name;
    // Only the first pixel is checked, against PIL's reading of the same file.
    EXPECT_EQ(pixel16(read, 0, 0), (Rgb{five(back[0].r), five(back[0].g), five(back[0].b)})) << c.name;
  }
}

TEST_F(TiffFiles, RefusesUnreadableFilesWithoutEndingTheProgram) {
  imagetests::ConsoleReports console;
  const std::string grey = dir.file("grey.tif");
  // An 8-bit greyscale picture, whose photometric is neither RGB nor palette.
  imagepeers::pil("Image.new('L',(4,4)).save(sys.argv[1])", grey);
  const std::vector<unsigned> map(768, 0);
  const struct {
    const char *name;
    std::string bytes;
  } cases[] = {
      {"not a TIFF", "Not a TIFF file at all, just text."},
      {"grey", testsupport::readFile(grey)},
      {"16-bit RGB, wider than the block", tiffFile({4, 2, 16, 3, 2, std::string(48, 'x'), {}})},
      {"16-bit palette", tiffFile({4, 2, 16, 1, 3, std::string(16, 'x'), std::vector<unsigned>(3 * 65536, 0)})},
      {"strip beyond the end", tiffFile({4, 2, 8, 1, 3, std::string(8, 'x'), map, 1000000})},
  };
  for (const auto &c : cases) {
    const std::string path = dir.file("bad.tif");
    testsupport::writeFile(path, c.bytes);
    // The same path is rewritten for each case, and each one must give null.
    EXPECT_EQ(VRXReadTIF(path.c_str()), nullptr) << c.name;
  }
  // Each report is matched by module, line, function and text.
  EXPECT_TRUE(
      console.saw("Graphics/TIFF", 77, "VRXReadTIF", "Bad photometric in ; can only handle RGB and Palette images."));
  EXPECT_TRUE(console.saw("Graphics/TIFF", 119, "VRXReadTIF", "An error occurs during saving a TIFF file"));
  // libtiff's own complaints come as message boxes: "Error: " ... ".".
  bool sawError = false;
  for (const auto &entry : winlayer::agent::transcript())
    sawError =
        sawError || (entry.kind == "MessageBox" && entry.text.rfind("Error: ", 0) == 0 && entry.text.back() == '.');
  EXPECT_TRUE(sawError);
  // Saving into a folder that does not exist must give -4.
  EXPECT_EQ(VRXWriteTIF(dir.file("no/such/folder.tif").c_str(), twoColoured(3, 3), 5), -4);
}
