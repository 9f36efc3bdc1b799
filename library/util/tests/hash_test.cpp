/*
 * Checks the library hash against fixed values, against a byte-at-a-time reference at many
 * lengths, offsets and start values, across split updates and over file streams read from their
 * current position. It then checks the MD5 digest against standard test messages, rearranged to
 * the library's byte order, and shows that the stored digest is cleared when read. randomBytes
 * seeds with the count, so equal lengths always give equal bytes.
 */
#include <testsupport/files.h>
#include <vrx32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

std::string randomBytes(size_t count) {
  std::mt19937 engine(static_cast<unsigned>(count));
  std::string bytes(count, '\0');
  for (char &c : bytes) c = static_cast<char>(engine() & 0xFF);
  return bytes;
}

// The hash of the empty string is 0xFFFFFFFF, so VRXMakeHash starts from -1 and each update
// continues from the value passed in.
LONG hashOf(const std::string &bytes) { return VRXMakeHash(1, bytes.data(), static_cast<int>(bytes.size())); }

TEST(LibraryHash, KnownValues) {
  const struct {
    std::string bytes;
    DWORD expected;
  } cases[] = {
      {"", 0xFFFFFFFFu},
      {"abc", 0x583B1211u},
      // One byte picks table entry 255 and entry 1: the top byte comes from the table.
      {std::string(1, '\0'), 0x00FFFF00u ^ 0x2D02EF8Du},
      {std::string(1, '\xFE'), 0x00FFFF00u ^ 0x77073096u},
  };
  for (const auto &c : cases) EXPECT_EQ(static_cast<DWORD>(hashOf(c.bytes)), c.expected) << c.bytes;
  // First arguments of 0 and -77 must give the same hash of "abc".
  EXPECT_EQ(VRXMakeHash(0, "abc", 3), VRXMakeHash(-77, "abc", 3));
  // A negative length yields -1.
  EXPECT_EQ(VRXMakeHash(1, "abc", -3), -1);
}

TEST(LibraryHash, PiecesGiveTheSameValueAsTheWhole) {
  const std::string data = randomBytes(4096);
  LONG running = -1;
  // Each update returns 0 and leaves the running value where the next piece continues.
  EXPECT_EQ(VRXUpdateHash(&running, data.data(), 1000), 0);
  EXPECT_EQ(VRXUpdateHash(&running, data.data() + 1000, 1000), 0);
  EXPECT_EQ(VRXUpdateHash(&running, data.data() + 2000, 2096), 0);
  EXPECT_EQ(running, hashOf(data));
  // Dropping the first byte must change the value.
  EXPECT_NE(running, hashOf(data.substr(1)));
}

// One byte at a time, the table entry worked out bit by bit.
uint32_t bytewiseHash(uint32_t hash, const std::string &bytes) {
  for (unsigned char byte : bytes) {
    // The table index is the low byte of the hash xor the input byte, here worked out with eight
    // shift-and-xor steps instead of a table.
    uint32_t entry = (byte ^ hash) & 0xFFu;
    for (int bit = 0; bit < 8; ++bit) entry = (entry >> 1) ^ ((entry & 1) != 0 ? 0xEDB88320u : 0);
    // Only the low 16 bits survive, moved up 8 places, so the top byte comes from the entry alone:
    // from 0xFFFFFFFF and byte 0, 0x00FFFF00 ^ entry 255.
    hash = ((hash & 0xFFFFu) << 8) ^ entry;
  }
  return hash;
}

TEST(LibraryHash, AgreesWithTheBytewiseDefinitionAtEveryLength) {
  const std::string data = randomBytes(300);
  const uint32_t starts[] = {0xFFFFFFFFu, 0, 0x12345678u, 0x80FF00FEu};
  // Around the 16-byte blocks and the two trailing steps.
  for (size_t length : {0, 1, 2, 3, 4, 15, 16, 17, 18, 19, 31, 32, 33, 34, 35, 47, 48, 49, 50, 100, 257, 299})
    for (size_t offset : {0, 1, 7}) {
      const std::string piece = data.substr(offset, length);
      for (uint32_t start : starts) {
        LONG hash = static_cast<LONG>(start);
        VRXUpdateHash(&hash, piece.data(), static_cast<int>(piece.size()));
        EXPECT_EQ(static_cast<uint32_t>(hash), bytewiseHash(start, piece)) << length << " at " << offset;
      }
    }
}

class FileHash : public ::testing::Test {
 protected:
  void SetUp() override {
    data = randomBytes(40000);  // more than two working buffers
    path = dir.file("data.bin");
    testsupport::writeFile(path, data);
    stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
  }
  void TearDown() override {
    if (stream != nullptr) std::fclose(stream);
  }
  testsupport::TempDir dir;
  std::string path;
  std::string data;
  FILE *stream = nullptr;
};

TEST_F(FileHash, HashesFromTheCurrentPosition) {
  std::fseek(stream, 100, SEEK_SET);
  LONG hash = 0;
  // Returns 1 when all 35000 bytes were read; the stream is left just after them, at 100 + 35000.
  EXPECT_EQ(VRXGetFileHash(stream, 35000, &hash), 1);
  EXPECT_EQ(hash, hashOf(data.substr(100, 35000)));
  EXPECT_EQ(std::ftell(stream), 35100);

  std::fseek(stream, 100, SEEK_SET);
  EXPECT_EQ(VRXMakeFileHash(stream, 35000), hash);
}

TEST_F(FileHash, ShortStreamFailsWithTheHashOfWhatWasRead) {
  std::fseek(stream, 30000, SEEK_SET);
  LONG hash = 0;
  // Only 10000 bytes remain from 30000: the call returns 0 and the hash covers those 10000.
  EXPECT_EQ(VRXGetFileHash(stream, 20000, &hash), 0);
  EXPECT_EQ(hash, hashOf(data.substr(30000)));
  std::fseek(stream, 30000, SEEK_SET);
  // VRXMakeFileHash gives 0 instead of a hash when the read comes up short.
  EXPECT_EQ(VRXMakeFileHash(stream, 20000), 0);
}

TEST_F(FileHash, NothingToReadLeavesTheStartValue) {
  for (LONG len : {0, -5}) {
    LONG hash = 0;
    // A zero or negative length reads nothing, yields the start value -1 and counts as success.
    EXPECT_EQ(VRXGetFileHash(stream, len, &hash), 1);
    EXPECT_EQ(hash, -1);
    EXPECT_EQ(VRXMakeFileHash(stream, len), -1);
  }
  EXPECT_EQ(std::ftell(stream), 0);
}

// The standard digest in hex, rearranged into the library's order.
std::string libraryOrder(const std::string &hex) {
  std::string bytes(16, '\0');
  for (int i = 0; i < 16; ++i)
    bytes[(i & ~3) + 3 - (i & 3)] = static_cast<char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return bytes;
}

std::string md5Of(const std::string &bytes) {
  unsigned char out[16];
  VRXMD5_crypt(bytes.data(), static_cast<int>(bytes.size()), out);
  return std::string(reinterpret_cast<char *>(out), 16);
}

TEST(Md5, StandardDigestsInLibraryOrder) {
  const struct {
    std::string message;
    const char *digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Lengths around the padding boundaries.
      {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a"},
      {std::string(63, 'x'), "7dc2ca208106a2f703567bdff99d8981"},
      {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
      {std::string(65, 'x'), "1bc932052302d074bdec39795fe00cf6"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto &c : cases) EXPECT_EQ(md5Of(c.message), libraryOrder(c.digest)) << c.message.substr(0, 70);

  const unsigned char abc[16] = {0x98, 0x50, 0x01, 0x90, 0xb0, 0x4f, 0xd2, 0x3c,
                                 0x7d, 0x3f, 0x96, 0xd6, 0x72, 0x7f, 0xe1, 0x28};
  EXPECT_EQ(md5Of("abc"), std::string(reinterpret_cast<const char *>(abc), 16));
}

TEST(Md5, DigestBufferIsClearedAsItIsTaken) {
  unsigned char out[16];
  VRXMD5_crypt("", 0, out);
  // VRXMD5_crypt already took the stored digest, so reading it again gives zeros.
  VRXMD5GetHash(out);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 16), std::string(16, '\0'));

  // Finishing again continues the context as it stands: after the empty
  // message it has absorbed one block, 0x80 and 63 zeros.
  VRXMD5Final();
  VRXMD5GetHash(out);
  // The second finish yields a different digest from the first: padding was appended to the
  // context again.
  EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 16), libraryOrder("d100adc7d963ac0b837f7ac29dc701d7"));
  VRXMD5GetHash(out);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 16), std::string(16, '\0'));
}

}  // namespace
