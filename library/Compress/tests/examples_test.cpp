// Known streams of each method: exact bytes of tiny inputs, the codes the
// coders must choose, and the refusal of a foreign first byte.
#include "codecs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

corpus::Bytes bytesOf(const char *text) { return corpus::Bytes(text, text + std::strlen(text)); }

// Pulls fixed-width codes through the exported bit routines.
std::vector<DWORD> readCodes(corpus::Bytes &packed, int width, size_t count) {
  VRXadrsource = packed.data() + 1;
  VRXmask = 0x80;
  VRXrack = 0;
  std::vector<DWORD> codes;
  for (size_t i = 0; i < count; ++i) codes.push_back(VRXInputBits(width));
  return codes;
}

struct KnownStream {
  const char *codec;
  const char *input;
  corpus::Bytes packed;
};

TEST(KnownStreams, TinyInputsGiveExactBytes) {
  const KnownStream table[] = {
      // End token and padding only; 37 bits of which 32 are written.
      {"lzss", "", {0x66, 0x00, 0x00, 0x00, 0x00}},
      // Literal 'A', end token, padding: 46 bits, 40 written.
      {"lzss", "A", {0x66, 0xA0, 0x80, 0x00, 0x00, 0x00}},
      {"lzari", "", {0x6E}},
      // Three 9-bit end codes, the last byte incomplete and dropped.
      {"lzw15v", "", {0x68, 0x80, 0x40, 0x20}},
      // Six 1-bit end codes: the partial byte is written so the first is whole.
      {"ahuff", "", {0x64, 0x00}},
      // Escape bit, 'A', then the end code (now node 2, bit 1) six times.
      {"ahuff", "A", {0x64, 0xA0, 0xFE}},
      // End symbol escaped from context 0 into the flat table, flush, 16 zero bits.
      {"arith1e", "", {0x69, 0xFF, 0x40, 0x00}},
  };
  for (const KnownStream &known : table) {
    for (const Codec &codec : allCodecs()) {
      if (std::strcmp(codec.name, known.codec) != 0) continue;
      SCOPED_TRACE(std::string(known.codec) + " of \"" + known.input + "\"");
      const corpus::Bytes input = bytesOf(known.input);
      EXPECT_EQ(compressWith(codec, input), known.packed);
      corpus::Bytes out(input.size());
      corpus::Bytes packed = known.packed;
      EXPECT_EQ(codec.expand(packed.data(), out.data(), static_cast<int>(input.size())),
                codec.expandedResult(static_cast<int>(input.size())));
      EXPECT_EQ(out, input);
    }
  }
}

uint64_t fingerprint(const corpus::Bytes &bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// Every tie, tree and model rule decides bytes: these streams were checked
// against a plain step-by-step coder, and any later change must keep them.
TEST(KnownStreams, TextCompressesToTheSameStreamAsAStepByStepCoder) {
  const struct {
    const char *codec;
    size_t size;
    uint64_t fingerprint;
  } table[] = {
      {"lzss", 12320, 0x788c3a386fcde261ull},    {"lzari", 11652, 0xdb6588bfaad87f5cull},
      {"lzw15v", 12027, 0x94ee0c71a60aeb13ull},  {"ahuff", 26218, 0xe0bb608a9fee4d6bull},
      {"arith1e", 17379, 0x4118fbefc4e8d181ull},
  };
  const corpus::Bytes text = corpus::englishLike(50000);
  for (const auto &known : table) {
    for (const Codec &codec : allCodecs()) {
      if (std::strcmp(codec.name, known.codec) != 0) continue;
      SCOPED_TRACE(codec.name);
      // Later calls start from the tables earlier ones left behind, one of
      // them full enough that the dictionary started afresh mid-stream.
      for (int call = 0; call < 2; ++call) {
        const corpus::Bytes packed = compressWith(codec, text);
        EXPECT_EQ(packed.size(), known.size);
        EXPECT_EQ(fingerprint(packed), known.fingerprint);
        compressWith(codec, corpus::randomBytes(100000));
      }
    }
  }
}

TEST(KnownStreams, ForeignFirstByteIsRefusedWithoutWriting) {
  for (const Codec &codec : allCodecs()) {
    SCOPED_TRACE(codec.name);
    for (const Codec &other : allCodecs()) {
      if (&other == &codec) continue;
      corpus::Bytes packed = compressWith(other, bytesOf("some text to pack"));
      corpus::Bytes out(32, 0xEE);
      EXPECT_EQ(codec.expand(packed.data(), out.data(), 17), -1);
      EXPECT_EQ(codec.expandBounded(packed.data(), static_cast<int>(packed.size()), out.data(), 32), -1);
      EXPECT_EQ(out, corpus::Bytes(32, 0xEE));
    }
    EXPECT_EQ(codec.expandBounded(nullptr, 0, nullptr, 0), -1);
  }
}

TEST(Lzss, RunIsOneLiteralThenMatchesOneBehind) {
  corpus::Bytes packed = compressWith(allCodecs()[0], corpus::run(100, 'x'));
  VRXadrsource = packed.data() + 1;
  VRXmask = 0x80;
  VRXrack = 0;
  EXPECT_EQ(VRXInputBit(), 1);
  EXPECT_EQ(VRXInputBits(8), static_cast<DWORD>('x'));
  DWORD current = 2;  // window slot of the next byte
  while (VRXInputBit() == 0) {
    const DWORD position = VRXInputBits(12);
    if (position == 0) break;
    EXPECT_EQ(position, current - 1);  // one back: each copy overlaps itself
    current += VRXInputBits(4) + 2;
  }
  EXPECT_EQ(current, 101u);
}

TEST(Lzari, BlanksMatchThePrefilledRing) {
  const corpus::Bytes blanks = corpus::run(5000, ' ');
  // About 84 longest matches one position back, some ten bits each.
  EXPECT_LT(compressWith(allCodecs()[1], blanks).size(), 160u);
}

TEST(Lzw15v, AlternatingLettersUseACodeBeforeItIsDefined) {
  corpus::Bytes packed = compressWith(allCodecs()[2], bytesOf("ABABABA"));
  EXPECT_EQ(packed.size(), 7u);
  EXPECT_EQ(readCodes(packed, 9, 6), (std::vector<DWORD>{65, 66, 259, 261, 256, 256}));
}

// Walks a code stream the way the expander does and records the control codes.
TEST(Lzw15v, CodesWidenFromNineToFifteenBitsThenTheDictionaryStartsOver) {
  corpus::Bytes packed = compressWith(allCodecs()[2], corpus::randomBytes(40000));
  VRXadrsource = packed.data() + 1;
  VRXmask = 0x80;
  VRXrack = 0;
  int width = 9;
  int nextCode = 259;
  std::vector<int> bumpedFrom;
  int flushes = 0;
  bool first = true;
  for (;;) {
    const DWORD code = VRXInputBits(width);
    if (code == 256) break;
    // The expander's definitions lag the compressor's by one code.
    if (code == 257) {
      EXPECT_EQ(nextCode, (1 << width) - 1);
      bumpedFrom.push_back(width++);
      continue;
    }
    if (code == 258) {
      ++flushes;
      EXPECT_EQ(width, 15);
      EXPECT_EQ(nextCode, 32767);
      width = 9;
      nextCode = 259;
      first = true;
      continue;
    }
    if (!first) ++nextCode;
    first = false;
  }
  EXPECT_EQ(bumpedFrom, (std::vector<int>{9, 10, 11, 12, 13, 14, 9, 10, 11}));
  EXPECT_EQ(flushes, 1);
}

TEST(Ahuff, SecondOccurrenceGoesWithoutEscape) {
  // "A" costs 1 + 8 bits; a second "A" costs its short code; a new "B" the escape again.
  const size_t once = compressWith(allCodecs()[3], bytesOf("AAAAAAAAAAAAAAAAAAAA")).size();
  const size_t mixed = compressWith(allCodecs()[3], bytesOf("ABCDEFGHIJKLMNOPQRST")).size();
  EXPECT_LE(once, 6u);
  EXPECT_GE(mixed, 21u);
}

TEST(Arith1e, RepeatedPairIsSoonCodedWithoutEscapes) {
  corpus::Bytes pairs;
  for (int i = 0; i < 2000; ++i) pairs.insert(pairs.end(), {'a', 'b'});
  EXPECT_LT(compressWith(allCodecs()[4], pairs).size(), 40u);
}

}  // namespace
