#include <vrx32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(KeyStream, OneByteKeyDoublesEachTimeAndNeverGivesZero) {
  // Over zero bytes the output is the key stream itself.
  for (int k : {1, 3, 0x40, 0x80, 0xFF}) {
    SCOPED_TRACE(k);
    const char key[2] = {static_cast<char>(k), 0};
    std::vector<BYTE> stream(12, 0);
    VRXBufcrypt(key, stream.data(), static_cast<int>(stream.size()));
    int expected = k;
    for (BYTE b : stream) {
      EXPECT_EQ(b, expected);
      expected = (expected * 2) & 0xFF;
      if (expected == 0) expected = 1;
    }
  }
}

TEST(KeyStream, StreamFollowsTheWorkingKey) {
  // Worked by hand for "ABC": A; (A+B)*1 ^ B; (A+B)*2 ^ C; then K[0] again,
  // which is still A+B; then K[0] = (A+B)+(B+C) times 1, XOR B+C.
  std::vector<BYTE> stream(5, 0);
  VRXBufcrypt("ABC", stream.data(), 5);
  EXPECT_EQ(stream, (std::vector<BYTE>{0x41, 0xC1, 0x45, 0x83, 0x8D}));
}

TEST(KeyStream, TwiceRestoresTheBufferAndLeavesTheKeyAlone) {
  std::string keys[] = {"k", "a longer key text \xC3\xA9\x01", std::string(300, 'x')};
  for (const std::string &key : keys) {
    std::vector<BYTE> original(5000);
    for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<BYTE>(i * 7 + 3);
    std::vector<BYTE> buffer = original;
    const std::string keyBefore = key;
    VRXBufcrypt(key.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_NE(buffer, original);
    VRXBufcrypt(key.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(buffer, original);
    EXPECT_EQ(key, keyBefore);
  }
}

TEST(KeyStream, InitcryptReturnsAGlobalCopyWithoutTheZero) {
  BYTE *copy = VRXInitcrypt("secret");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(GlobalSize(copy), 6u);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(copy), 6), "secret");
  EXPECT_EQ(GlobalFree(copy), nullptr);
  // The copy plays no part in later results.
  std::vector<BYTE> a(10, 0), b(10, 0);
  VRXBufcrypt("secret", a.data(), 10);
  BYTE *again = VRXInitcrypt("other");
  VRXBufcrypt("secret", b.data(), 10);
  GlobalFree(again);
  EXPECT_EQ(a, b);
}

TEST(KeyStream, EmptyKeyLeavesTheBufferUnchanged) {
  std::vector<BYTE> buffer = {1, 2, 3};
  VRXBufcrypt("", buffer.data(), 3);
  EXPECT_EQ(buffer, (std::vector<BYTE>{1, 2, 3}));
}

}  // namespace
