/*
 * Tests pin the exact output of the uuencoder and the letter-pair encoder, the decoders' bounds on
 * short or arbitrary input, the EBCDIC translation tables and the shared random generator's
 * sequence. The encode and decode calls swap the caller's global block for a new one, so each test
 * frees only the pointer the last call left behind. Exactly sized input blocks let the sanitizer
 * catch any read past the given bytes, and GlobalSize checks how large each replacement block is.
 */
#include <vrx32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

// The encoders take and give global-memory blocks; the block is exactly as
// large as the bytes, so the sanitizer sees any read beyond them.
char *globalCopy(const std::string &bytes) {
  char *block = static_cast<char *>(GlobalAlloc(GMEM_FIXED, bytes.size()));
  if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

std::string randomBytes(size_t count, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(count, '\0');
  for (char &c : bytes) c = static_cast<char>(engine() & 0xFF);
  return bytes;
}

TEST(Uuencoding, FullLineLayout) {
  // 45 bytes fill one line: 1 length character + 60 data characters + line feed + blank + six
  // zeros = 69, and sixBits(45) = 45 + 32 = 77, which is 'M'.
  char *buffer = globalCopy(randomBytes(45, 1));
  ASSERT_EQ(VRXUuencode(&buffer, 45), 69);
  EXPECT_EQ(buffer[0], 'M');
  EXPECT_EQ(buffer[61], '\n');
  EXPECT_EQ(buffer[62], ' ');
  EXPECT_EQ(std::string(buffer + 63, 6), std::string(6, '\0'));
  for (int i = 1; i < 61; ++i) EXPECT_TRUE(buffer[i] >= 32 && buffer[i] < 96) << i;
  // The encoder allocates 45 spare bytes beyond the encoded length.
  EXPECT_EQ(GlobalSize(buffer), 69u + 45u);
  GlobalFree(buffer);
}

TEST(Uuencoding, ShortLineAndEmptyInput) {
  char *buffer = globalCopy("A");
  ASSERT_EQ(VRXUuencode(&buffer, 1), 13);
  // 'A' (65) gives 65 >> 2 = 16 and (65 << 4) & 63 = 16, both '0', then two blanks for the zero
  // padding; the length character is 1 + 32 = '!'.
  EXPECT_EQ(std::string(buffer, 13), std::string("!00  \n ") + std::string(6, '\0'));
  // The decoder reads one group for length 1, skips the line feed, then meets the blank (length 0)
  // and stops.
  ASSERT_EQ(VRXUudecode(&buffer, 13), 1);
  EXPECT_EQ(buffer[0], 'A');
  GlobalFree(buffer);

  buffer = globalCopy("");
  // With no input only the blank and the six zeros remain: 1 + 6 = 7.
  ASSERT_EQ(VRXUuencode(&buffer, 0), 7);
  EXPECT_EQ(std::string(buffer, 7), std::string(" ") + std::string(6, '\0'));
  EXPECT_EQ(VRXUudecode(&buffer, 7), 0);
  GlobalFree(buffer);
}

TEST(Uuencoding, RoundTripsAnyLength) {
  for (size_t length : {0u, 1u, 2u, 3u, 44u, 45u, 46u, 90u, 1000u}) {
    const std::string original = randomBytes(length, static_cast<unsigned>(length));
    char *buffer = globalCopy(original);
    const int encoded = VRXUuencode(&buffer, static_cast<int>(length));
    // Line count rounded up; each line costs its length character, its line feed and four
    // characters per started group of three.
    const size_t lines = (length + 44) / 45;
    size_t expectedLength = 7;
    for (size_t line = 0; line < lines; ++line) {
      const size_t k = line + 1 < lines ? 45 : length - 45 * line;
      expectedLength += 2 + 4 * ((k + 2) / 3);
    }
    EXPECT_EQ(static_cast<size_t>(encoded), expectedLength) << length;
    ASSERT_EQ(VRXUudecode(&buffer, encoded), static_cast<int>(length));
    EXPECT_EQ(std::string(buffer, length), original) << length;
    // The decoded block is the input length plus 8 bytes of slack, not the decoded length.
    EXPECT_EQ(GlobalSize(buffer), static_cast<size_t>(encoded) + 8);
    GlobalFree(buffer);
  }
}

// Case traces: '#' is 3, so "86)C" gives 3 bytes; a 0xFF length is (223 & 63) = 31, needing 11
// groups (44 characters) per line, so 100 characters give 31 + 31 + one group of 3 = 65; a zero
// byte wraps to (0 - 32) & 63 = 32, and ten bytes hold two groups, 6 bytes.
TEST(Uuencoding, DecoderStaysWithinTheGivenCharacters) {
  const struct {
    std::string text;
    int expected;
  } cases[] = {
      {"M", 0},                        // a length with no data
      {"M!!!", 0},                     // a group cut short
      {"#86)C\n", 3},                  // no end line: stops at the end of the text
      {"#86)C", 3},                    // nor a line feed
      {"`86)C\n", 0},                  // a backquote length means an empty line
      {"!86)C86)C\n", 1},              // groups beyond the length are skipped as a line's rest
      {std::string(100, '\xFF'), 65},  // lengths of 31, the third line cut short
      {std::string(10, '\0'), 6},      // length 32, two whole groups present
  };
  for (const auto &c : cases) {
    char *buffer = globalCopy(c.text);
    const int length = static_cast<int>(c.text.size());
    EXPECT_EQ(VRXUudecode(&buffer, length), c.expected) << c.text;
    EXPECT_EQ(GlobalSize(buffer), c.text.size() + 8);
    GlobalFree(buffer);
  }
  std::mt19937 engine(7);
  // Random text only has to decode without error and within the len + 8 bytes of the new block.
  for (int round = 0; round < 300; ++round) {
    const size_t length = engine() % 200;
    std::string text = randomBytes(length, engine());
    char *buffer = globalCopy(text);
    const int produced = VRXUudecode(&buffer, static_cast<int>(length));
    EXPECT_GE(produced, 0);
    EXPECT_LE(static_cast<size_t>(produced), length + 8);
    GlobalFree(buffer);
  }
}

TEST(LetterPairs, EncodesEachByteAsTwoCapitals) {
  // Each byte becomes two capitals, then six zero bytes: 3 bytes give 2 * 3 + 6 = 12.
  char *buffer = globalCopy(std::string("\x00\xFF\x41", 3));
  ASSERT_EQ(VRXZEPHENCODE(&buffer, 3), 12);
  EXPECT_EQ(std::string(buffer, 12), std::string("AAVJNC") + std::string(6, '\0'));
  ASSERT_EQ(VRXZEPHDECODE(&buffer, 6), 3);
  EXPECT_EQ(std::string(buffer, 3), std::string("\x00\xFF\x41", 3));
  // The decoded block is sized to the pairs it held: 6 letters give 3 bytes.
  EXPECT_EQ(GlobalSize(buffer), 3u);
  GlobalFree(buffer);

  buffer = globalCopy("");
  EXPECT_EQ(VRXZEPHENCODE(&buffer, 0), 6);
  EXPECT_EQ(std::string(buffer, 6), std::string(6, '\0'));
  GlobalFree(buffer);
}

TEST(LetterPairs, RoundTripsAnyLength) {
  std::string every(256, '\0');
  for (int b = 0; b < 256; ++b) every[b] = static_cast<char>(b);
  std::vector<std::string> inputs = {every};
  for (size_t length : {1u, 44u, 45u, 46u, 1000u}) inputs.push_back(randomBytes(length, 99));
  for (const auto &original : inputs) {
    char *buffer = globalCopy(original);
    const int length = static_cast<int>(original.size());
    const int encoded = VRXZEPHENCODE(&buffer, length);
    ASSERT_EQ(encoded, 2 * length + 6);
    for (int i = 0; i < 2 * length; ++i) {
      // Every letter is a capital and every second letter lies in A to J.
      ASSERT_TRUE(buffer[i] >= 'A' && buffer[i] <= 'Z') << i;
      if (i % 2 == 1) {
        ASSERT_LE(buffer[i], 'J') << i;
      }
    }
    ASSERT_EQ(VRXZEPHDECODE(&buffer, 2 * length), length);
    EXPECT_EQ(std::string(buffer, original.size()), original);
    GlobalFree(buffer);
  }
}

// A pair decodes as first + 26 * second + 37 modulo 256, bytes read unsigned: 0x00, 0xFF gives 37
// + 6630 = 6667, and 6667 mod 256 = 11.
TEST(LetterPairs, DecoderTakesWholePairsOfAnyBytes) {
  const struct {
    std::string text;
    int count;
    int expected;
    std::string bytes;
  } cases[] = {
      {"AAV", 3, 1, std::string(1, '\0')},   // an odd last letter is left
      {"az", 2, 1, std::string(1, '\xEA')},  // (97 + 26 * 122 + 37) mod 256
      {std::string("\x00\xFF", 2), 2, 1, std::string(1, '\x0B')},
      {"AB", 0, 0, ""},
      {"AB", -4, 0, ""},
  };
  // A zero or negative count decodes nothing.
  for (const auto &c : cases) {
    char *buffer = globalCopy(c.text);
    EXPECT_EQ(VRXZEPHDECODE(&buffer, c.count), c.expected) << c.text;
    EXPECT_EQ(std::string(buffer, c.bytes.size()), c.bytes) << c.text;
    GlobalFree(buffer);
  }
}

TEST(Ebcdic, TablesAreInversePermutations) {
  const struct {
    int character;
    int ebcdic;
  } known[] = {
      {'A', 0xC1}, {'a', 0x81},  {'0', 0xF0},  {' ', 0x40},  {'!', 0x4F},  {'[', 0x4A},  {']', 0x5A},
      {'|', 0x6A}, {0x9F, 0xE1}, {0xA0, 0x41}, {0xA1, 0x42}, {0xA2, 0x43}, {0xFF, 0xFF}, {'\n', 0x25},
  };
  for (const auto &k : known) {
    EXPECT_EQ(ASCIItoEBCDIC(k.character), k.ebcdic) << k.character;
    EXPECT_EQ(EBCDICtoASCII(k.ebcdic), k.character) << k.ebcdic;
  }
  // Both directions are checked over all 256 codes, so each table is a permutation and each undoes
  // the other.
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(EBCDICtoASCII(ASCIItoEBCDIC(c)), c);
    EXPECT_EQ(ASCIItoEBCDIC(EBCDICtoASCII(c)), c);
  }
  // Codes above 0xA0 take the free codes in ascending order.
  for (int c = 0xA2; c < 256; ++c) EXPECT_GT(ASCIItoEBCDIC(c), ASCIItoEBCDIC(c - 1)) << c;
  // Only the low byte of the argument counts: 0x141 maps like 'A'.
  EXPECT_EQ(ASCIItoEBCDIC(0x100 + 'A'), 0xC1);
}

// The same multiplier and increment as the generator, so the test can predict each draw.
DWORD nextState(DWORD state) { return state * 134775813u + 1u; }

TEST(RandomGenerator, UnseededStateStartsAtZero) {
  // The threadsafe style runs the check in a fresh process, before any draw.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const DWORD first = VRXMyRandom();
        const DWORD second = VRXMyRandom();
        std::exit(first == 1 && second == 134775814u ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(RandomGenerator, FollowsTheSharedCongruentialState) {
  const time_t before = std::time(nullptr);
  VRXInitRandom();
  const DWORD first = VRXMyRandom();
  const time_t after = std::time(nullptr);
  // The clock may tick between the two reads, so either seed is accepted.
  EXPECT_TRUE(first == nextState(static_cast<DWORD>(before)) || first == nextState(static_cast<DWORD>(after)));

  DWORD state = first;
  state = nextState(state);
  EXPECT_EQ(VRXRandom(1000), state % 1000);
  state = nextState(state);
  // Range 10..20 holds 11 values, so the draw is 10 + state % 11.
  EXPECT_EQ(VRXRnd(10, 20), 10 + state % 11);
  state = nextState(state);
  // A one-value range still draws (any state % 1 is 0), so the state advances.
  EXPECT_EQ(VRXRnd(7, 7), 7u);
  state = nextState(state);
  // 0..0xFFFFFFFE holds 0xFFFFFFFF values, one short of the wrap to 0.
  EXPECT_EQ(VRXRnd(0, 0xFFFFFFFEu), state % 0xFFFFFFFFu);

  // Ranges without a size give a fixed value and leave the state alone.
  EXPECT_EQ(VRXRandom(0), 0u);
  EXPECT_EQ(VRXRnd(5, 4), 5u);
  // 0..0xFFFFFFFF wraps its count to 0, so VRXRnd returns the lower bound without a draw.
  EXPECT_EQ(VRXRnd(0, 0xFFFFFFFFu), 0u);
  // The three sizeless calls made no draw, so the next value follows the last recorded state.
  EXPECT_EQ(VRXMyRandom(), nextState(state));
}

}  // namespace
