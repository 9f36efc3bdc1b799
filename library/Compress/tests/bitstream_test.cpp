// The exported bit routines on a caller's own buffer, and the state that the
// compressors and expanders leave in the exported variables.
#include <vrx32/compress.h>

#include "codecs.h"

#include <gtest/gtest.h>

namespace {

void startWriting(BYTE *buffer) {
  VRXadrdest = buffer;
  VRXmask = 0x80;
  VRXrack = 0;
  VRXpaksize = 0;
}

void startReading(BYTE *buffer) {
  VRXadrsource = buffer;
  VRXmask = 0x80;
  VRXrack = 0;
}

TEST(BitStream, WritesMostSignificantFirstAndHoldsThePartialByte) {
  BYTE buffer[8] = {};
  startWriting(buffer);
  VRXOutputBit(1);
  VRXOutputBit(0);
  VRXOutputBit(7);  // any non-zero value is a 1
  VRXOutputBits(0x1ABCD, 17);
  VRXOutputBits(0xFFFFFFFFu, 32);
  // 101 + 1 1010 1011 1100 1101 + 32 ones = 52 bits: 6 bytes out, 4 bits held.
  const BYTE expected[6] = {0xBA, 0xBC, 0xDF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(0, memcmp(buffer, expected, sizeof expected));
  EXPECT_EQ(buffer[6], 0);
  EXPECT_EQ(VRXpaksize, 6u);
  EXPECT_EQ(VRXadrdest, buffer + 6);
  EXPECT_EQ(VRXrack, 0xF0u);
  EXPECT_EQ(VRXmask, 0x08u);
}

TEST(BitStream, ReadsBackWhatWasWrittenLoadingBytesOnlyWhenNeeded) {
  BYTE buffer[4] = {0xBA, 0xBC, 0xDF, 0xC0};
  startReading(buffer);
  EXPECT_EQ(VRXInputBit(), 1);
  EXPECT_EQ(VRXInputBit(), 0);
  EXPECT_EQ(VRXInputBit(), 1);
  EXPECT_EQ(VRXInputBits(17), 0x1ABCDu);
  EXPECT_EQ(VRXadrsource, buffer + 3);
  EXPECT_EQ(VRXmask, 0x08u);
  EXPECT_EQ(VRXInputBits(4), 0xFu);
  // The last bit of a byte read: the mask starts over, the next byte is not yet taken.
  EXPECT_EQ(VRXmask, 0x80u);
  EXPECT_EQ(VRXadrsource, buffer + 3);
  EXPECT_EQ(VRXInputBits(2), 3u);
  EXPECT_EQ(VRXadrsource, buffer + 4);
}

TEST(BitStream, TablesHoldTheBitMasks) {
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(VRXmasktable[i], 0x80 >> i);
    EXPECT_EQ(VRXbittable[i], 1 << i);
  }
}

// What a compressor leaves: the count of bytes out and the bits it held back,
// here the tail of the last of the three 9-bit end codes of an empty input.
TEST(BitStream, CompressorsAndExpandersLeaveTheStateOfTheBitRoutines) {
  BYTE packed[16] = {};
  EXPECT_EQ(VRXCompress_lzw15v(nullptr, packed, 0), 4);
  EXPECT_EQ(VRXpaksize, 4u);
  EXPECT_EQ(VRXadrdest, packed + 4);
  EXPECT_EQ(VRXmask, 0x10u);
  EXPECT_EQ(VRXrack, 0u);

  BYTE out[4];
  EXPECT_EQ(VRXExpand_lzw15v(packed, out), 0);
  // One 9-bit code read: the signature, one whole byte and one bit of the next.
  EXPECT_EQ(VRXadrsource, packed + 3);
  EXPECT_EQ(VRXmask, 0x40u);
  EXPECT_EQ(VRXrack, 0x40u);

  // The same through a caller's own use of the bit routines.
  BYTE own[16] = {};
  startWriting(own);
  VRXOutputBits('h', 8);
  for (int i = 0; i < 3; ++i) VRXOutputBits(256, 9);
  EXPECT_EQ(0, memcmp(own, packed, 4));
  EXPECT_EQ(VRXpaksize, 4u);
}

}  // namespace
