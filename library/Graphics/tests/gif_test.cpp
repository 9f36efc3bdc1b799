/*
 * Tests the GIF writer and reader. indexed builds 8-bit handles from top-down indices with a known
 * ramp in VRXIpalette, noise gives repeatable pseudo-random indices, and decodeImageData is a
 * separate LZW decoder that reports code widths, sub-block sizes and where the end code fell.
 * Written files are checked byte for byte, through decodeImageData, and through ImageMagick and
 * PIL; files those tools write are read back and compared with PIL's pixels after the 5-bit cut.
 * Damaged files must be refused with reports matched by source, line, function and text.
 */
#include <gtest/gtest.h>
#include <testsupport/files.h>
#include <vrx32.h>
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

// Adds nothing to the fixture; it supplies dir, whose file() gives the paths used below.
class GifFiles : public imagetests::PictureFiles {};

// An 8-bit handle of the given top-down indices; palette entry i is (i, 255 -
// i, i / 2).
WHANDLE *indexed(int width, int height, const std::vector<BYTE> &pixels) {
  // The whole global palette is overwritten on every call, and the tests below rely on this ramp
  // when they read colours back.
  for (int i = 0; i < 256; ++i) {
    VRXIpalette[3 * i] = static_cast<BYTE>(i);
    VRXIpalette[3 * i + 1] = static_cast<BYTE>(255 - i);
    VRXIpalette[3 * i + 2] = static_cast<BYTE>(i / 2);
  }
  auto *block = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, pixels.size()));
  std::memcpy(block, pixels.data(), pixels.size());
  return VRXNewWhandle(width, height, 8, block);
}

// A linear congruential step, with each value taken from bit 16 up and reduced below colours; the
// same seed gives the same pixels on every run.
std::vector<BYTE> noise(size_t count, unsigned seed, unsigned colours) {
  std::vector<BYTE> out(count);
  for (BYTE &b : out) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<BYTE>((seed >> 16) % colours);
  }
  return out;
}

// What a standard decoder sees in our image data: the codes with their
// widths, the pixels, and where the end code and the sub-blocks fell.
struct Decoded {
  // Every pixel decoded up to the end code, in stream order.
  std::vector<BYTE> pixels;
  // Length byte of each data sub-block, in file order.
  std::vector<int> subBlocks;
  // Widest code width met while decoding, in bits.
  int widest = 0;
  int clearsWhenFull = 0;  // clear codes met with all 4096 codes in use
  bool endCodeSeen = false;
  // True when data bytes remain after the byte that holds the end code's last bit.
  bool bytesAfterEnd = false;
  // Empty when decoding reached the end code without error.
  std::string fault;
};

Decoded decodeImageData(const std::string &file) {
  Decoded d;
  // 13 bytes of header and screen descriptor, 768 of a 256-entry global table and 10 of image
  // descriptor, the layout our writer produces; the next byte is the LZW minimum code size, which
  // must be 8.
  size_t at = 13 + 768 + 10;
  if (file.size() <= at || file[at] != 8) {
    d.fault = "no code size";
    return d;
  }
  std::string data;
  // Each sub-block is a length byte and that many bytes; a zero length ends the data.
  for (++at; at < file.size() && file[at] != 0; at += 1 + static_cast<BYTE>(file[at])) {
    d.subBlocks.push_back(static_cast<BYTE>(file[at]));
    data += file.substr(at + 1, static_cast<BYTE>(file[at]));
  }
  std::vector<std::string> strings(4096);
  size_t bit = 0;
  // With code size 8, codes start 9 bits wide; 256 is clear and 257 is end, so the first new
  // string gets code 258.
  int size = 9, next = 258, previous = -1;
  const size_t totalBits = data.size() * 8;
  // Decoding stops when fewer bits remain than the current width, and reaching that without an end
  // code is a fault.
  while (bit + static_cast<size_t>(size) <= totalBits) {
    int code = 0;
    // Codes are packed least significant bit first, so each next bit of the stream is the next
    // higher bit of the code.
    for (int k = 0; k < size; ++k, ++bit) code |= ((static_cast<BYTE>(data[bit / 8]) >> (bit % 8)) & 1) << k;
    if (size > d.widest) d.widest = size;
    if (code == 256) {
      // A clear counts as one with a full table only when codes up to 4095 were all assigned.
      if (next == 4096) ++d.clearsWhenFull;
      size = 9, next = 258, previous = -1;
      continue;
    }
    if (code == 257) {
      d.endCodeSeen = true;
      // (bit + 7) / 8 is the number of bytes used up to and including the end code.
      d.bytesAfterEnd = (bit + 7) / 8 < data.size();
      return d;
    }
    std::string entry;
    if (code < 256) {
      entry = std::string(1, static_cast<char>(code));
    } else if (code < next && previous >= 0) {
      entry = strings[static_cast<size_t>(code)];
    } else if (code == next && previous >= 0) {
      entry = strings[static_cast<size_t>(previous)] + strings[static_cast<size_t>(previous)][0];
    } else {
      d.fault = "code " + std::to_string(code) + " beyond the table (" + std::to_string(next) + ")";
      return d;
    }
    if (code < 256) strings[static_cast<size_t>(code)] = entry;
    // Each code after the first adds the previous string plus this entry's first byte; once 4096
    // codes exist none is added until a clear.
    if (previous >= 0 && next < 4096)
      strings[static_cast<size_t>(next++)] = strings[static_cast<size_t>(previous)] + entry[0];
    d.pixels.insert(d.pixels.end(), entry.begin(), entry.end());
    previous = code;
    // Worked: when code 511 is assigned, next becomes 512, which no longer fits in 9 bits, so
    // codes widen to 10; the width stops at 12.
    if (next == (1 << size) && size < 12) ++size;
  }
  d.fault = "no end code";
  return d;
}

// Two little-endian bytes, as GIF stores its sizes.
std::string le16(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

}  // namespace

TEST_F(GifFiles, WritesTheOnePixelFileExactly) {
  WHANDLE *handle = indexed(1, 1, {5});
  const std::string path = dir.file("one.gif");
  EXPECT_EQ(VRXWriteGIF(path.c_str(), handle), 0);
  // 0xF7 packs a global table flag, 8-bit colour resolution and a table of 2^(7 + 1) = 256
  // entries; background and aspect bytes are 0.
  std::string expected = "GIF87a" + le16(1) + le16(1) + std::string("\xF7\0\0", 3);
  for (int i = 0; i < 256; ++i)
    expected += {static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i / 2)};
  // Image descriptor at 0,0 for 1 x 1 with no local table, then minimum code size 8.
  expected += std::string("\x2C\0\0\0\0\x01\0\x01\0\0\x08", 11);
  // One 4-byte sub-block, then a zero terminator: 9-bit codes clear 256, pixel 5 and end 257,
  // packed as 00 0B 04 04.
  expected += std::string("\x04\x00\x0B\x04\x04\x00", 6);
  // Trailer byte 0x3B and the bytes the writer puts after it.
  expected += std::string("\x3B\0\0\0\0\0\0\0\0\0", 10);
  EXPECT_EQ(testsupport::readFile(path), expected);
}

TEST_F(GifFiles, CodesGrowToTwelveBitsAndClearWhenTheTableIsFull) {
  // Long runs first (few codes per pixel, widths grow slowly), then noise
  // that fills the table several times over.
  std::vector<BYTE> pixels(300 * 40, 7);
  // 16 colours keep codes short while the noise still fills the 4096-entry table several times.
  const std::vector<BYTE> rest = noise(300 * 160, 1, 16);
  pixels.insert(pixels.end(), rest.begin(), rest.end());
  WHANDLE *handle = indexed(300, 200, pixels);
  const std::string path = dir.file("long.gif");
  ASSERT_EQ(VRXWriteGIF(path.c_str(), handle), 0);
  const Decoded d = decodeImageData(testsupport::readFile(path));
  EXPECT_EQ(d.fault, "");
  EXPECT_TRUE(d.endCodeSeen);
  EXPECT_EQ(d.pixels, pixels);
  // 12 bits is the widest a GIF code can be.
  EXPECT_EQ(d.widest, 12);
  EXPECT_GE(d.clearsWhenFull, 2);
  ASSERT_GT(d.subBlocks.size(), 2u);
  // Every sub-block except the last must be a full 255 bytes, and the last must not be empty.
  for (size_t i = 0; i + 1 < d.subBlocks.size(); ++i) ASSERT_EQ(d.subBlocks[i], 255) << i;
  EXPECT_GT(d.subBlocks.back(), 0);
  // Real decoders agree: ImageMagick without a complaint, giflib through our reader.
  EXPECT_EQ(imagepeers::run("/usr/bin/convert '" + path + "' -format '%w %h' info: 2>&1"), "300 200");
  WHANDLE *read = VRXReadGIF(path.c_str());
  ASSERT_NE(read, nullptr);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      const int p = pixels[static_cast<size_t>(y * 300 + x)];
      // The read handle is 16 bits, so the expected ramp colour is cut to 5 bits in each channel.
      ASSERT_EQ(pixel16(read, x, y), (Rgb{five(p), five(255 - p), five(p / 2)})) << x << "," << y;
    }
}

TEST_F(GifFiles, EndCodeHasTheWidthADecoderExpects) {
  // After its last code a decoder adds one more string; in these pictures that
  // brings its table to a power of two, so it reads the end code one bit
  // wider. The last shows it at a byte boundary, where a narrower end code
  // leaves the decoder short of bits.
  const struct {
    int width, height;
    unsigned seed;
  } cases[] = {{255, 1, 0}, {8653, 1, 1}, {509, 17, 1}};
  for (const auto &c : cases) {
    std::vector<BYTE> pixels(static_cast<size_t>(c.width * c.height));
    // Seed 0 marks the ramp case: 255 different indices in one row.
    if (c.seed == 0)
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i);
    else
      pixels = noise(pixels.size(), c.seed, 256);
    WHANDLE *handle = indexed(c.width, c.height, pixels);
    const std::string path = dir.file("end.gif");
    ASSERT_EQ(VRXWriteGIF(path.c_str(), handle), 0);
    const Decoded d = decodeImageData(testsupport::readFile(path));
    EXPECT_EQ(d.fault, "") << c.width;
    // The end code must be found and must end in the last data byte.
    EXPECT_TRUE(d.endCodeSeen && !d.bytesAfterEnd) << c.width;
    EXPECT_EQ(d.pixels, pixels) << c.width;
    VRXDeleteWhandle(handle);
  }
}

TEST_F(GifFiles, PeersReadOurFileTheRightWayUp) {
  // Top rows red-ish index 200, bottom rows index 10, a diagonal of index 99.
  const int width = 37, height = 23;
  std::vector<BYTE> pixels(static_cast<size_t>(width * height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y * width + x)] = x == y ? 99 : y < 10 ? 200 : 10;
  WHANDLE *handle = indexed(width, height, pixels);
  const std::string path = dir.file("ours.gif");
  ASSERT_EQ(VRXWriteGIF(path.c_str(), handle), 0);
  const std::string magick = imagepeers::run("/usr/bin/convert '" + path + "' -format '%m %w %h' info: 2>&1");
  EXPECT_EQ(magick, "GIF 37 23");
  int w = 0, h = 0;
  const std::vector<Rgb> back = imagepeers::pilPixels(path, &w, &h);
  ASSERT_EQ(back.size(), pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    const int p = pixels[i];
    // The palette is written unchanged, so PIL gives the exact 8-bit ramp colour with no 5-bit
    // cut.
    ASSERT_EQ(back[i], (Rgb{p, 255 - p, p / 2})) << i;
  }
}

TEST_F(GifFiles, DeepHandlesAreQuantizedForWritingAndComeBack) {
  WHANDLE *handle = VRXNewWhandle(16, 8, 24, nullptr);
  ASSERT_NE(handle, nullptr);
  // Stored rows are bmWidthBytes plus rowPad apart, as in pixel16.
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      BYTE *at = handle->bits + stride * static_cast<size_t>(y) + 3 * x;
      // Bytes are B, G, R. Stored rows 4 to 7 are red, and since stored row 0 is the picture's
      // bottom, PIL must see red at the top and black at the end.
      at[0] = 0, at[1] = 0, at[2] = y < 4 ? 0 : 248;  // stored bottom rows red
    }
  const std::string path = dir.file("deep.gif");
  EXPECT_EQ(VRXWriteGIF(path.c_str(), handle), 0);
  // Writing leaves the handle at 24 bits.
  EXPECT_EQ(VRXGetBitmapColorBits(handle), 24);
  const std::vector<Rgb> back = imagepeers::pilPixels(path);
  ASSERT_EQ(back.size(), 128u);
  EXPECT_GT(back.front().r, 200);
  EXPECT_LT(back.back().r, 30);
}

TEST_F(GifFiles, ReadsWhatPeersWrite) {
  const std::string png = dir.file("sample.png");
  imagepeers::pil(
      "im=Image.new('RGB',(11,9))\nfor y in range(9):\n for x in range(11): "
      "im.putpixel((x,y),((x*23)%256, y*28, 255 if y<2 else "
      "40))\nim.save(sys.argv[1])",
      png);
  // PIL writes with and without interlacing; ImageMagick writes GIF89a files, one of them
  // interlaced.
  const struct {
    const char *name;
    std::string command;
  } peers[] = {
      {"pil87.gif",
       "/usr/bin/python3 -c \"import sys; from PIL import Image; "
       "Image.open(sys.argv[1]).quantize(64).save(sys.argv[2], "
       "interlace=False)\" '" +
           png + "' "},
      {"pilinterlaced.gif",
       "/usr/bin/python3 -c \"import sys; from PIL import Image; "
       "Image.open(sys.argv[1]).quantize(64).save(sys.argv[2], "
       "interlace=True)\" '" +
           png + "' "},
      {"magick89.gif", "/usr/bin/convert '" + png + "' -colors 50 GIF:"},
      {"magickinterlaced.gif", "/usr/bin/convert '" + png + "' -interlace GIF -colors 50 GIF:"},
  };
  for (const auto &p : peers) {
    const std::string path = dir.file(p.name);
    imagepeers::run(p.command + "'" + path + "'");
    const std::vector<Rgb> expected = imagepeers::pilPixels(path);
    ASSERT_EQ(expected.size(), 99u) << p.name;
    WHANDLE *handle = VRXReadGIF(path.c_str());
    ASSERT_NE(handle, nullptr) << p.name;
    ASSERT_EQ(handle->bm->bmWidth, 11);
    ASSERT_EQ(handle->bm->bmHeight, 9);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 11; ++x) {
        const Rgb want = expected[static_cast<size_t>(y * 11 + x)];
        // Our reading must match PIL's for every pixel after the 5-bit cut, interlaced files
        // included.
        ASSERT_EQ(pixel16(handle, x, y), (Rgb{five(want.r), five(want.g), five(want.b)}))
            << p.name << " " << x << "," << y;
      }
  }
  // The interlaced case is really one: its image descriptor carries the flag.
  const std::string interlaced = testsupport::readFile(dir.file("magickinterlaced.gif"));
  EXPECT_EQ(interlaced.substr(0, 6), "GIF89a");
  // Separator 0x2C, position 0,0 and size 11 x 9; the following flags byte has 0x40 set for
  // interlacing.
  const size_t descriptor = interlaced.find(std::string("\x2C\0\0\0\0\x0B\0\x09\0", 9));
  ASSERT_NE(descriptor, std::string::npos);
  EXPECT_TRUE(interlaced[descriptor + 9] & 0x40);
}

TEST_F(GifFiles, ClipsImagesToTheScreenAndBoundsColourIndexes) {
  // Our own 8 x 6 file, its screen shrunk to 5 x 4 and its table to 2 entries.
  std::vector<BYTE> pixels(48);
  // Index 1 at every eighth pixel, 0 at other multiples of 3 and 9 elsewhere; 9 lies beyond a
  // 2-entry table.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i % 8 == 0 ? 1 : i % 3 == 0 ? 0 : 9);
  WHANDLE *handle = indexed(8, 6, pixels);
  const std::string ours = dir.file("big.gif");
  ASSERT_EQ(VRXWriteGIF(ours.c_str(), handle), 0);
  std::string file = testsupport::readFile(ours);
  // A 5 x 4 screen with flags F0, meaning a table of 2 entries; only the first 6 table bytes are
  // kept, and the file resumes at the image descriptor, which still gives 8 x 6.
  file =
      file.substr(0, 6) + le16(5) + le16(4) + std::string("\xF0\0\0", 3) + file.substr(13, 6) + file.substr(13 + 768);
  const std::string path = dir.file("clipped.gif");
  testsupport::writeFile(path, file);
  WHANDLE *read = VRXReadGIF(path.c_str());
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->bm->bmWidth, 5);
  ASSERT_EQ(read->bm->bmHeight, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      // The read picture is the top-left 5 x 4 of the 8-wide rows.
      const int p = pixels[static_cast<size_t>(y * 8 + x)];
      // Entry 0 is (0, 255, 0) and entry 1 is (1, 254, 0) from the ramp; index 9 is outside the
      // table and must read black.
      const Rgb want = p == 0 ? Rgb{0, 255, 0} : p == 1 ? Rgb{1, 254, 0} : Rgb{0, 0, 0};
      EXPECT_EQ(pixel16(read, x, y), (Rgb{five(want.r), five(want.g), five(want.b)})) << x << "," << y;
    }
}

TEST_F(GifFiles, RefusesDamagedFilesWithTheLibraryMessages) {
  imagetests::ConsoleReports console;
  // A 30 x 20 picture of all 256 colours makes a file long enough to cut at each point below.
  WHANDLE *handle = indexed(30, 20, noise(600, 3, 256));
  const std::string good = dir.file("good.gif");
  ASSERT_EQ(VRXWriteGIF(good.c_str(), handle), 0);
  const std::string file = testsupport::readFile(good);
  const struct {
    const char *name;
    std::string bytes;
    const char *function;
    int line;
    const char *text;
  } cases[] = {
      {"not a GIF", "PNG is not what we read here", "VRXReadGIF", 133, "Not e Gif File error"},
      {"short signature", "GIF", "VRXReadGIF", 122, "Read Failed"},
      {"short screen", "GIF87a\x05", "GIFLIB", 173, "Read failed error"},
      {"short colour table", file.substr(0, 400), "GIFLIB", 187, "Read Failed error 2"},
      {"unknown record", file.substr(0, 13 + 768) + "\x07", "GIFLIB", 234, "Gif wrong record error"},
      {"cut in the image data", file.substr(0, file.size() / 2), nullptr, 0, nullptr},
  };
  // Every case must be refused; a case with no text is not checked for a report.
  for (const auto &c : cases) {
    const std::string path = dir.file("bad.gif");
    testsupport::writeFile(path, c.bytes);
    EXPECT_EQ(VRXReadGIF(path.c_str()), nullptr) << c.name;
    if (c.text) {
      EXPECT_TRUE(console.saw("Graphics/Gif/Dgif_lib", c.line, c.function, c.text)) << c.name;
    }
  }
  EXPECT_EQ(VRXReadGIF(dir.file("missing.gif").c_str()), nullptr);
  // A missing file is refused too, and reported when opening.
  EXPECT_TRUE(console.saw("Graphics/Gif/Dgif_lib", 78, "VRXReadGIF", "Error Opening file"));
}
