#include <vrx32.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

struct SurgeryCase {
  const char *name;
  std::function<int(char *)> operation;
  const char *input;
  const char *expectedText;
  int expectedResult;
};

// Return-value rules seen in these rows: delchar and strdel return the length before the edit,
// even when nothing is removed; strdelall returns the length just before its last removal
// ("abaca": last 'a' at 4 with 2 kept gives 5 - 2 = 3, or the full length when none matches);
// strdeluntil returns the bytes moved, the new length plus the terminator ("C:\DIR\FILE": 11 - 2 =
// 9), or 0 when it clears the string. Arguments 0x1E9 and 0x165 act as 0xE9 and 'e'.
TEST(StringSurgery, EditsInPlaceAndReturnsTheDocumentedCounts) {
  const SurgeryCase cases[] = {
      {"delchar middle", [](char *s) { return delchar(s, 1); }, "abc", "ac", 3},
      {"delchar last", [](char *s) { return delchar(s, 2); }, "abc", "ab", 3},
      {"delchar past end", [](char *s) { return delchar(s, 3); }, "abc", "abc", 3},
      {"strdel second x", [](char *s) { return strdel(s, 'x'); }, "xax", "xa", 3},
      {"strdel skips index 0", [](char *s) { return strdel(s, 'x'); }, "xab", "xab", 3},
      {"strdel first of two", [](char *s) { return strdel(s, 'b'); }, "abcb", "acb", 4},
      {"strdelall", [](char *s) { return strdelall(s, 'a'); }, "abaca", "bc", 3},
      {"strdelall none", [](char *s) { return strdelall(s, 'z'); }, "abc", "abc", 3},
      {"strdelall all", [](char *s) { return strdelall(s, 'a'); }, "aaa", "", 1},
      {"strdelall low byte", [](char *s) { return strdelall(s, 0x1E9); },
       "a\xE9"
       "b\xE9",
       "ab", 3},
      {"strrepall", [](char *s) { return strrepall(s, 'a', 'b'); }, "aaa", "bbb", 0},
      {"strrepall high bytes", [](char *s) { return strrepall(s, 0xE9, 0x165); }, "\xE9x", "ex", 0},
      {"strdeluntil path", [](char *s) { return strdeluntil(s, '\\'); }, "C:\\DIR\\FILE", "DIR\\FILE", 9},
      {"strdeluntil again", [](char *s) { return strdeluntil(s, '\\'); }, "DIR\\FILE", "FILE", 5},
      {"strdeluntil absent", [](char *s) { return strdeluntil(s, '\\'); }, "FILE", "", 0},
      {"strdeluntil at end", [](char *s) { return strdeluntil(s, '.'); }, "name.", "", 1},
      {"strdeluntil at start", [](char *s) { return strdeluntil(s, '.'); }, ".ext", "ext", 4},
      {"strdeluntil zero", [](char *s) { return strdeluntil(s, 0); }, "abc", "", 0},
  };
  for (const auto &c : cases) {
    char text[32];
    // Every input fits the 32-byte buffer.
    std::strcpy(text, c.input);
    EXPECT_EQ(c.operation(text), c.expectedResult) << c.name;
    EXPECT_STREQ(text, c.expectedText) << c.name;
  }
}

TEST(StringSurgery, EmptyStringsAreNotReadPastTheirTerminator) {
  // A one-byte heap block: the sanitizer catches any look beyond it.
  std::unique_ptr<char[]> empty(new char[1]{});
  // strdel returns before reading index 1, strdelall and strdeluntil see length 0, and delchar
  // rejects position 0 because it is not below length 0.
  EXPECT_EQ(strdel(empty.get(), 'x'), 0);
  EXPECT_EQ(strdelall(empty.get(), 'x'), 0);
  EXPECT_EQ(strdeluntil(empty.get(), 'x'), 0);
  EXPECT_EQ(delchar(empty.get(), 0), 0);
  EXPECT_EQ(empty[0], '\0');
}

TEST(StringSurgery, CopyUntilStopsBeforeTheStopCharacter) {
  const struct {
    const char *source;
    int stop;
    const char *expected;
  } cases[] = {
      {"C:\\DIR\\FILE", '\\', "C:"}, {"FILE", '\\', "FILE"}, {"\\DIR", '\\', ""}, {"a/b", 0, "a/b"}, {"", '/', ""},
      {"x\xE9y", 0x1E9, "x"},
  };
  for (const auto &c : cases) {
    char destination[32];
    // Prefilling with '#' proves the terminator is written, not left over.
    std::memset(destination, '#', sizeof destination);
    char *end = strcpyuntil(destination, c.source, c.stop);
    EXPECT_STREQ(destination, c.expected) << c.source;
    // The returned pointer is the written terminator, so a caller can append there.
    EXPECT_EQ(end, destination + std::strlen(c.expected)) << c.source;
  }
}

TEST(NumberParsing, HexAndBinaryDigitsWrapIn32Bits) {
  // Reading stops at the first non-hex character ("1G2" is 1; "0x1A" stops at x, giving 0), and
  // nine digits keep only the low 32 bits: 0x123456789 becomes 0x23456789.
  EXPECT_EQ(VRXHstri("1f"), 31);
  EXPECT_EQ(VRXHstri("1G2"), 1);
  EXPECT_EQ(VRXHstri("0x1A"), 0);
  EXPECT_EQ(VRXHstri("aBcD"), 0xABCD);
  EXPECT_EQ(VRXHstri("FFFFFFFF"), -1);
  EXPECT_EQ(VRXHstri("123456789"), 0x23456789);
  EXPECT_EQ(VRXHstri(nullptr), 0);
  EXPECT_EQ(VRXHstri(""), 0);
  EXPECT_EQ(VRXbstri("1012"), 5);
  EXPECT_EQ(VRXbstri("2"), 0);
  EXPECT_EQ(VRXbstri(nullptr), 0);
  // 33 ones keep the low 32, all set, which reads as -1.
  EXPECT_EQ(VRXbstri(std::string(33, '1').c_str()), -1);
}

// A trailing H or h selects base 16; without it the text reads as strtol base 0, so "7FFFFFFF"
// stops at F giving 7 and "010" is octal 8. Values beyond 32 bits clamp to INT32_MAX or INT32_MIN.
TEST(NumberParsing, Hex2intFollowsStrtolWithA32BitLong) {
  const struct {
    std::string text;
    LONG expected;
  } cases[] = {
      {"1AH", 26},
      {"1ah", 26},
      {"0x1A", 26},
      {"010", 8},
      {"-12", -12},
      {"  42z", 42},
      {"", 0},
      {"H", 0},
      {"7FFFFFFF", 7},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"FFFFFFFFh", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"99999999999999999999999", INT32_MAX},
      // Only the first 127 characters count: the 7 and the H fall outside.
      {std::string(127, '0') + "7H", 0},
  };
  for (const auto &c : cases) EXPECT_EQ(VRXHex2int(c.text.c_str()), c.expected) << c.text;
}

TEST(NumberPrinting, LtostrWritesDigitsAndReturnsTheEnd) {
  const struct {
    LONG value;
    UINT base;
    const char *expected;
  } cases[] = {
      {255, 16, "ff"},
      {-10, 2, "-1010"},
      {0, 10, "0"},
      {35, 36, "z"},
      {-1, 16, "-1"},
      {INT32_MAX, 10, "2147483647"},
      {INT32_MIN, 10, "-2147483648"},
      {INT32_MIN, 16, "-80000000"},
      {INT32_MIN, 2, "-10000000000000000000000000000000"},
  };
  // The minimum value must print its full magnitude in every base, and the returned pointer is the
  // terminator.
  for (const auto &c : cases) {
    char out[40];
    char *end = VRXLtostr(out, c.value, c.base);
    EXPECT_STREQ(out, c.expected) << c.value << " base " << c.base;
    EXPECT_EQ(end, out + std::strlen(c.expected));
  }
  // Bases outside 2 to 36 return null and leave the buffer unwritten.
  for (UINT base : {0u, 1u, 37u, 0xFFFFFFFFu}) {
    char out[4] = "abc";
    EXPECT_EQ(VRXLtostr(out, 5, base), nullptr) << base;
    EXPECT_STREQ(out, "abc");
  }
}

TEST(BitFields, BitstringGroupsFoursFromBitZeroAndRightAligns) {
  const struct {
    DWORD value;
    int bits;
    int width;
    const char *expected;
  } cases[] = {
      {0xA5, 8, 12, "   1010 0101"},
      {0xA5, 8, 9, "1010 0101"},
      {0xA5, 8, 2, "1010 0101"},
      {0x1F, 5, 0, "1 1111"},
      {5, 3, 4, " 101"},
      {0xFFFFFFFF, 32, 0, "1111 1111 1111 1111 1111 1111 1111 1111"},
      {0, 0, 3, "    "},
      {0, 0, 0, " "},
  };
  // Groups of four start from bit 0, so the leftmost group may be short ("1 1111"); a width above
  // the text length pads with leading blanks, a smaller width never cuts digits.
  for (const auto &c : cases) {
    char out[64];
    VRXbitstring(out, c.value, c.bits, c.width);
    EXPECT_STREQ(out, c.expected) << c.value << "/" << c.bits << "/" << c.width;
  }
}

TEST(BitFields, CountGetAndSet) {
  EXPECT_EQ(VRXbitcount(0), 0);
  EXPECT_EQ(VRXbitcount(0x80000001u), 2);
  EXPECT_EQ(VRXbitcount(0xFFFFFFFFu), 32);

  unsigned char data[2] = {0x00, 0x02};
  // Bit n lies in byte n / 8 at weight 1 << (n % 8): bit 9 is 0x02 of data[1].
  EXPECT_EQ(VRXgetbit(data, 9), 1);
  EXPECT_EQ(VRXgetbit(data, 8), 0);
  EXPECT_EQ(VRXgetbit(data, 1), 0);
  // Any nonzero value sets the bit, zero clears it: bit 9 goes and bit 15 arrives, so data[1] ends
  // as 0x80.
  VRXsetbit(data, 15, 7);
  VRXsetbit(data, 0, 1);
  VRXsetbit(data, 9, 0);
  EXPECT_EQ(data[0], 0x01);
  EXPECT_EQ(data[1], 0x80);
}

TEST(BinaryFields, LittleEndianWritersAndReaders) {
  FILE *stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  // Values go out least significant byte first; each writer returns the last byte written, its
  // most significant.
  EXPECT_EQ(VRXW1byte(0x1AB, stream), 0xAB);
  EXPECT_EQ(VRXW2byte(0x1234, stream), 0x12);
  EXPECT_EQ(VRXW4byte(static_cast<LONG>(0xF1020304u), stream), 0xF1);
  std::rewind(stream);
  unsigned char raw[7];
  ASSERT_EQ(std::fread(raw, 1, 7, stream), 7u);
  const unsigned char expected[7] = {0xAB, 0x34, 0x12, 0x04, 0x03, 0x02, 0xF1};
  EXPECT_EQ(std::memcmp(raw, expected, 7), 0);

  std::rewind(stream);
  EXPECT_EQ(VRXR1byte(stream), 0xAB);
  EXPECT_EQ(VRXR2byte(stream), 0x1234);
  EXPECT_EQ(VRXR4byte(stream), static_cast<LONG>(0xF1020304u));
  // Past the end every missing byte adds EOF (-1) at its weight.
  EXPECT_EQ(VRXR1byte(stream), EOF);
  // Two missing bytes: -1 at weight 1 plus -1 at weight 256.
  EXPECT_EQ(VRXR2byte(stream), -1 - 256);
  EXPECT_EQ(VRXR4byte(stream), -1 - 256 - 65536 - 16777216);
  std::fclose(stream);
}

TEST(BinaryFields, ByteOrderSwapsOnlyWhenTheLow16FlagBitsAreClear) {
  EXPECT_EQ(VRXmotr2intellng(0x11223344, 0), 0x44332211);
  EXPECT_EQ(VRXmotr2intellng(static_cast<LONG>(0x80000001u), 0), 0x01000080);
  // Any flag with a bit in its low 16 keeps the value; 0x10000 and 0x70000 have none there, so the
  // bytes still swap.
  EXPECT_EQ(VRXmotr2intellng(0x11223344, 1), 0x11223344);
  EXPECT_EQ(VRXmotr2intellng(0x11223344, 0x10000), 0x44332211);
  EXPECT_EQ(VRXmotr2intelint(0x1234, 0), 0x3412);
  EXPECT_EQ(VRXmotr2intelint(0x1234, 0x8000), 0x1234);
  EXPECT_EQ(VRXmotr2intelint(0x1234, 0x70000), 0x3412);
}

}  // namespace
