/*
 * Checks the MDC block cipher through the library's exported calls: that decryption undoes
 * encryption with separate or shared buffers, and that flipping one key bit changes the whole
 * 32-byte output. Both tests build their keys and blocks with one fixed pattern helper, so every
 * run sees the same bytes.
 */
#include <vrx32.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Byte i is (i * 31 + seed) truncated to 8 bits; seed 5 gives 5, 36, 67, 98 and so on.
std::vector<BYTE> pattern(size_t size, int seed) {
  std::vector<BYTE> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 31 + seed);
  return bytes;
}

TEST(Mdc, DecryptRestoresTheBlockAlsoInPlace) {
  const std::vector<BYTE> key = pattern(96, 5);
  for (int seed : {0, 1, 200}) {
    const std::vector<BYTE> plain = pattern(32, seed);
    std::vector<BYTE> cipher(32), back(32);
    VRXmdc_encrypt(plain.data(), cipher.data(), key.data());
    EXPECT_NE(cipher, plain);
    VRXmdc_decrypt(cipher.data(), back.data(), key.data());
    EXPECT_EQ(back, plain);
    std::vector<BYTE> inPlace = plain;
    // Passing one buffer as both input and output must give the same bytes as the separate-buffer
    // call above.
    VRXmdc_encrypt(inPlace.data(), inPlace.data(), key.data());
    EXPECT_EQ(inPlace, cipher);
    VRXmdc_decrypt(inPlace.data(), inPlace.data(), key.data());
    EXPECT_EQ(inPlace, plain);
  }
}

TEST(Mdc, OneKeyByteChangesTheWholeOutput) {
  const std::vector<BYTE> plain = pattern(32, 9);
  const std::vector<BYTE> key = pattern(96, 5);
  std::vector<BYTE> base(32);
  VRXmdc_encrypt(plain.data(), base.data(), key.data());
  // A byte of K1 and a byte of K2: each changes both halves; about half of
  // the 256 bits flip and no more than a few bytes match by chance.
  for (size_t at : {size_t{0}, size_t{47}, size_t{48}, size_t{95}}) {
    SCOPED_TRACE(at);
    std::vector<BYTE> changedKey = key;
    changedKey[at] ^= 0x01;
    std::vector<BYTE> other(32);
    VRXmdc_encrypt(plain.data(), other.data(), changedKey.data());
    int sameBytes = 0, flippedBits = 0;
    for (int i = 0; i < 32; ++i) {
      sameBytes += base[i] == other[i];
      flippedBits += __builtin_popcount(base[i] ^ other[i]);
    }
    // With 32 output bytes, a chance match has odd 1/256 per byte, so more than 3 matches means
    // the key bit did not spread.
    EXPECT_LE(sameBytes, 3);
    // Half of 256 bits is 128; accepting 91 to 165 flipped bits allows about 37 either way.
    EXPECT_GT(flippedBits, 90);
    EXPECT_LT(flippedBits, 166);
  }
}

}  // namespace
