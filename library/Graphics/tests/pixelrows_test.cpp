// The pixel-run kernels, plain and vector, against the conversions written
// out one pixel at a time, on random pixels of every length around the
// vector steps, beside and in place, with nothing touched past the output.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <vrx32.h>

#include <cstring>

#include "../PixelRows.h"

namespace {

using Bytes = std::vector<BYTE>;

// Appends a 16-bit word low byte first. For example, 0x7C1F becomes 1F 7C.
void putWord(Bytes &out, unsigned word) {
  out.push_back(static_cast<BYTE>(word));
  out.push_back(static_cast<BYTE>(word >> 8));
}

// Keeps the top five bits of a sample. For example, 0xF8 gives 31 and 0x07 gives 0.
unsigned five(unsigned sample) { return sample >> 3; }

// This is the one-pixel-at-a-time reference: one word for each whole 3-byte pixel. Any trailing
// bytes short of a pixel are ignored.
Bytes expectedPack(const Bytes &pixels, const std::function<unsigned(const BYTE *)> &word) {
  Bytes out;
  for (size_t at = 0; at + 3 <= pixels.size(); at += 3) putWord(out, word(&pixels[at]));
  return out;
}

struct PackCase {
  const char *name;
  // Points to a member of the kernel set that is itself a function pointer. It is called as
  // (kernels->*kernel)(source, destination, count).
  void (*vrx::PixelRowKernels::*kernel)(const BYTE *, BYTE *, size_t);
  unsigned (*word)(const BYTE *);
};

// Each word is 5-5-5. The channel named first goes to bits 10-14 and the third goes to bits 0-4.
const PackCase kPacks[] = {
    {"blue first", &vrx::PixelRowKernels::packBgr,
     [](const BYTE *p) { return five(p[2]) << 10 | five(p[1]) << 5 | five(p[0]); }},
    {"red first", &vrx::PixelRowKernels::packRgb,
     [](const BYTE *p) { return five(p[0]) << 10 | five(p[1]) << 5 | five(p[2]); }},
    {"grey", &vrx::PixelRowKernels::packGrey,
     [](const BYTE *p) {
       // The three bytes are averaged with integer division and then cut to five bits. For
       // example, 255, 0, 0 gives 85, then 10, so the word is 0x294A.
       const unsigned grey = five((p[0] + p[1] + p[2]) / 3u);
       return grey << 10 | grey << 5 | grey;
     }},
};

// Covers every count from 0 to 40, plus counts on either side of 48, 64 and 1000.
std::vector<size_t> lengths() {
  std::vector<size_t> all;
  for (size_t n = 0; n <= 40; ++n) all.push_back(n);
  for (size_t n : {47, 48, 49, 50, 63, 64, 65, 1000, 1001, 1002}) all.push_back(n);
  return all;
}

// Levels for which pixelRowKernelsAt gives null are left out. Only the sets it offers are tested.
std::vector<std::pair<std::string, const vrx::PixelRowKernels *>> kernelSets() {
  std::vector<std::pair<std::string, const vrx::PixelRowKernels *>> sets;
  const std::pair<const char *, vrx::PixelRowLevel> levels[] = {{"plain", vrx::PixelRowLevel::plain},
                                                                {"ssse3", vrx::PixelRowLevel::ssse3},
                                                                {"avx2", vrx::PixelRowLevel::avx2},
                                                                {"avx512", vrx::PixelRowLevel::avx512}};
  for (const auto &[name, level] : levels)
    if (const vrx::PixelRowKernels *kernels = vrx::pixelRowKernelsAt(level)) sets.emplace_back(name, kernels);
  return sets;
}

// Each byte is the low byte of one engine draw. The fixed seeds below make every run draw the same
// pixels.
Bytes randomBytes(size_t count, std::mt19937 &engine) {
  Bytes bytes(count);
  for (BYTE &byte : bytes) byte = static_cast<BYTE>(engine());
  return bytes;
}

TEST(PixelRowKernels, PackAsOnePixelAtATime) {
  std::mt19937 engine(5);
  for (const auto &[setName, kernels] : kernelSets())
    for (const PackCase &pack : kPacks)
      for (size_t count : lengths()) {
        SCOPED_TRACE(setName + " " + pack.name + " of " + std::to_string(count));
        // Exactly sized, so that the address checker sees any read past the pixels.
        const Bytes pixels = randomBytes(3 * count, engine);
        const Bytes expected = expectedPack(pixels, pack.word);
        // The 16 extra bytes of 0x5A must come back untouched; that proves nothing is written past
        // 2 * count.
        Bytes beside(2 * count + 16, 0x5A);
        (kernels->*pack.kernel)(pixels.data(), beside.data(), count);
        EXPECT_EQ(Bytes(beside.begin(), beside.begin() + 2 * count), expected);
        EXPECT_EQ(Bytes(beside.begin() + 2 * count, beside.end()), Bytes(16, 0x5A));
        // In place, each pixel's 2 output bytes land over its own 3 input bytes. The kernel must
        // not overwrite input it has not yet read.
        Bytes inPlace = pixels;
        (kernels->*pack.kernel)(inPlace.data(), inPlace.data(), count);
        EXPECT_EQ(Bytes(inPlace.begin(), inPlace.begin() + 2 * count), expected);
        // One byte late, as the conversion of pixels one byte into their block uses it.
        Bytes late(1);
        late.insert(late.end(), pixels.begin(), pixels.end());
        (kernels->*pack.kernel)(late.data() + 1, late.data(), count);
        EXPECT_EQ(Bytes(late.begin(), late.begin() + 2 * count), expected);
      }
}

// packRgbx ignores the fourth byte of each pixel and puts the first byte at bits 10-14. Unlike the
// 3-byte packs, it is not tried one byte late.
TEST(PixelRowKernels, PackFourBytePixelsAsOnePixelAtATime) {
  std::mt19937 engine(9);
  for (const auto &[setName, kernels] : kernelSets())
    for (size_t count : lengths()) {
      SCOPED_TRACE(setName + " of " + std::to_string(count));
      const Bytes pixels = randomBytes(4 * count, engine);
      Bytes expected;
      for (size_t at = 0; at < pixels.size(); at += 4)
        putWord(expected, five(pixels[at]) << 10 | five(pixels[at + 1]) << 5 | five(pixels[at + 2]));
      Bytes beside(2 * count + 16, 0x5A);
      kernels->packRgbx(pixels.data(), beside.data(), count);
      EXPECT_EQ(Bytes(beside.begin(), beside.begin() + 2 * count), expected);
      EXPECT_EQ(Bytes(beside.begin() + 2 * count, beside.end()), Bytes(16, 0x5A));
      Bytes inPlace = pixels;
      kernels->packRgbx(inPlace.data(), inPlace.data(), count);
      EXPECT_EQ(Bytes(inPlace.begin(), inPlace.begin() + 2 * count), expected);
    }
}

TEST(PixelRowKernels, UnpackAndSwapAsOnePixelAtATime) {
  std::mt19937 engine(6);
  for (const auto &[setName, kernels] : kernelSets())
    for (size_t count : lengths()) {
      SCOPED_TRACE(setName + " of " + std::to_string(count));
      const Bytes words = randomBytes(2 * count, engine);
      Bytes expected;
      for (size_t k = 0; k < count; ++k) {
        // Each word is read low byte first and gives three bytes, starting from bits 0-4. Each
        // value is shifted up by 3, so its low three bits are zero. For example, 0x7FFF gives F8
        // F8 F8.
        const unsigned c = words[2 * k] | words[2 * k + 1] << 8;
        for (int shift : {0, 5, 10}) expected.push_back(static_cast<BYTE>(((c >> shift) & 0x1F) << 3));
      }
      Bytes pixels(3 * count + 16, 0x5A);
      kernels->unpackBgr(words.data(), pixels.data(), count);
      EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 3 * count), expected);
      EXPECT_EQ(Bytes(pixels.begin() + 3 * count, pixels.end()), Bytes(16, 0x5A));

      Bytes swapped = randomBytes(3 * count, engine);
      Bytes swappedExpected = swapped;
      // swapRedBlue works in place and swaps bytes 0 and 2 of every 3-byte pixel, leaving byte 1
      // alone.
      for (size_t k = 0; k < count; ++k) std::swap(swappedExpected[3 * k], swappedExpected[3 * k + 2]);
      kernels->swapRedBlue(swapped.data(), count);
      EXPECT_EQ(swapped, swappedExpected);
    }
}

TEST(PixelRowKernels, LookUpAsOnePixelAtATime) {
  std::mt19937 engine(8);
  WORD table[256];
  for (WORD &word : table) word = static_cast<WORD>(engine());
  for (const auto &[setName, kernels] : kernelSets())
    for (size_t count : lengths()) {
      SCOPED_TRACE(setName + " of " + std::to_string(count));
      const Bytes indices = randomBytes(count, engine);
      Bytes expected;
      // lookupWords writes one table word for each index byte.
      for (BYTE index : indices) putWord(expected, table[index]);
      Bytes words(2 * count + 16, 0x5A);
      kernels->lookupWords(indices.data(), table, words.data(), count);
      EXPECT_EQ(Bytes(words.begin(), words.begin() + 2 * count), expected);
      EXPECT_EQ(Bytes(words.begin() + 2 * count, words.end()), Bytes(16, 0x5A));

      Bytes expectedPairs;
      // lookupNibbleWords writes two words per byte, high nibble first, so it only reaches table
      // entries 0-15. For example, 0xA3 gives table[10] and then table[3].
      for (BYTE pair : indices) putWord(expectedPairs, table[pair >> 4]), putWord(expectedPairs, table[pair & 0x0F]);
      Bytes pairWords(4 * count + 16, 0x5A);
      kernels->lookupNibbleWords(indices.data(), table, pairWords.data(), count);
      EXPECT_EQ(Bytes(pairWords.begin(), pairWords.begin() + 4 * count), expectedPairs);
      EXPECT_EQ(Bytes(pairWords.begin() + 4 * count, pairWords.end()), Bytes(16, 0x5A));
    }
}

// The palette conversions, whose tables cover every byte value at once.
TEST(PaletteConversions, GiveEachPixelItsPaletteWord) {
  std::mt19937 engine(7);
  BYTE palette[768];
  for (BYTE &sample : palette) sample = static_cast<BYTE>(engine());
  // The palette holds red, green, blue triples, and red goes to bits 10-14 of the word.
  auto word = [&](unsigned index) {
    const BYTE *rgb = palette + 3 * index;
    return five(rgb[0]) << 10 | five(rgb[1]) << 5 | five(rgb[2]);
  };
  // Every width is a multiple of 8, so each depth fills whole input bytes.
  for (int width : {8, 16, 24, 1024}) {
    const Bytes bytes = randomBytes(static_cast<size_t>(width), engine);
    const struct {
      int bits;
      BYTE *(*convert)(BYTE *, int, BYTE *);
    } depths[] = {
        {1, [](BYTE *block, int w, BYTE *) { return VRXConvertBitmap1To16(block, w, 1); }},
        {4, [](BYTE *block, int w, BYTE *p) { return VRXConvertBitmap4To16(block, w, 1, p); }},
        {8, [](BYTE *block, int w, BYTE *p) { return VRXConvertBitmap8To16(block, w, 1, p); }},
    };
    for (const auto &depth : depths) {
      SCOPED_TRACE(std::to_string(depth.bits) + " bits, " + std::to_string(width) + " wide");
      // For example, 24 pixels at 4 bits take 12 bytes.
      const size_t inputBytes = static_cast<size_t>(width) * depth.bits / 8;
      Bytes expected;
      for (int x = 0; x < width; ++x) {
        const unsigned bit = static_cast<unsigned>(x * depth.bits);
        // Pixels are packed from the most significant bit down. At 4 bits, x = 1 gives bit 4, a
        // shift of 8 - 4 - 4 = 0 and a mask of 0x0F. At 1 bit, x = 3 gives a shift of 4.
        const unsigned index = (bytes[bit / 8] >> (8 - depth.bits - bit % 8)) & ((1u << depth.bits) - 1);
        // 1-bit pixels skip the palette: a set bit gives the all-ones word 0xFFFF and a clear bit
        // gives 0.
        putWord(expected, depth.bits == 1 ? (index ? 0xFFFF : 0) : word(index));
      }
      // The input is copied into a GlobalAlloc block of exactly inputBytes, and each conversion is
      // asked for a single row.
      auto *block = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, inputBytes));
      std::memcpy(block, bytes.data(), inputBytes);
      BYTE *result = depth.convert(block, width, palette);
      ASSERT_NE(result, nullptr);
      // The result holds one 16-bit word per pixel.
      EXPECT_EQ(Bytes(result, result + 2 * width), expected);
      GlobalFree(result);
    }
  }
}

// Pixels the depth cannot fill (the last of an odd width at four bits, those
// past the last whole byte at one bit) and the spare row come out black.
TEST(PaletteConversions, LeaveUnfilledPixelsAndTheSpareRowBlack) {
  // With every palette byte at 0xFF, any filled pixel gives a nonzero word and can be told apart
  // from black.
  BYTE palette[768];
  std::memset(palette, 0xFF, sizeof palette);
  // 13 x 3 is 39 pixels. At 1 bit, 39 / 8 gives 4 bytes, which cover 32 pixels. At 4 bits, 19
  // bytes cover 38 pixels. At 8 bits, all 39 pixels are covered.
  const int width = 13, height = 3;
  const struct {
    int bits;
    int filled;  // pixels the input covers
    BYTE *(*convert)(BYTE *, int, int, BYTE *);
  } depths[] = {
      {1, 32, [](BYTE *block, int w, int h, BYTE *) { return VRXConvertBitmap1To16(block, w, h); }},
      {4, 38, [](BYTE *block, int w, int h, BYTE *p) { return VRXConvertBitmap4To16(block, w, h, p); }},
      {8, 39, [](BYTE *block, int w, int h, BYTE *p) { return VRXConvertBitmap8To16(block, w, h, p); }},
  };
  for (const auto &depth : depths) {
    SCOPED_TRACE(std::to_string(depth.bits) + " bits");
    // Integer division drops the bits of any pixel that does not complete a byte.
    const size_t inputBytes = static_cast<size_t>(width * height * depth.bits / 8);
    auto *block = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED, inputBytes));
    std::memset(block, 0xFF, inputBytes);
    BYTE *result = depth.convert(block, width, height, palette);
    ASSERT_NE(result, nullptr);
    // The result is checked over height + 1 rows: 13 x 4 pixels, or 104 bytes.
    const size_t filled = 2 * static_cast<size_t>(depth.filled), all = 2 * static_cast<size_t>(width * (height + 1));
    // The filled part is checked only as a whole, so it must simply not be all zero.
    EXPECT_NE(Bytes(result, result + filled), Bytes(filled, 0));
    EXPECT_EQ(Bytes(result + filled, result + all), Bytes(all - filled, 0));
    GlobalFree(result);
  }
}

}  // namespace
