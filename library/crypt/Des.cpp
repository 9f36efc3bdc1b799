// DES (FIPS PUB 46) on single blocks. The eight S-boxes are merged with the P
// permutation into lookup tables built at compile time, and the initial and
// final permutations are done by a short network of masked swaps, so one
// round is two rotations, two XORs and eight lookups.
#include <vrx32/crypt.h>

#include "des_block.h"

#include <array>

namespace vrx::des {
namespace {

using SpTables = std::array<std::array<uint32_t, 64>, 8>;

// Indexed [box][row][column]; each entry is one 4-bit output.
constexpr unsigned char kSBoxes[8][4][16] = {{{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
                                              {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
                                              {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
                                              {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
                                             {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
                                              {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
                                              {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
                                              {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
                                             {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
                                              {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
                                              {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
                                              {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
                                             {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
                                              {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
                                              {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
                                              {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
                                             {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
                                              {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
                                              {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
                                              {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
                                             {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
                                              {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
                                              {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
                                              {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
                                             {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
                                              {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
                                              {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
                                              {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
                                             {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
                                              {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
                                              {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
                                              {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

// Bit numbers count from 1 at the most significant bit, as the standard does.
constexpr unsigned char kPermutationP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                             2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Picks 56 of the 64 key bits, numbered from 1 at the top, leaving out the eight parity bits; the
// first 28 form C and the rest D.
constexpr unsigned char kPermutedChoice1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1, 58, 50, 42, 34, 26, 18, 10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22, 14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4};

// Chooses the 48 bits of each round's subkey from the 56-bit pair C:D, numbered from 1 at the top
// of C.
constexpr unsigned char kPermutedChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                                26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                                51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// Left rotations of C and D before each round; they add up to 28, so after round 16 both halves
// are back where they began.
constexpr unsigned char kKeyShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Folds each S-box together with P into one 64-entry table per box: entry [box][input] is the
// box's output set in its 4-bit field of the 32-bit word and then permuted by P, so a round ORs
// eight lookups instead of substituting and then permuting.
constexpr SpTables buildSpTables() {
  SpTables tables{};
  for (int box = 0; box < 8; ++box) {
    for (int input = 0; input < 64; ++input) {
      // The outer two bits of the six-bit input pick the row and the middle four the column: input
      // 37 (100101) gives row 3, column 2.
      const int row = ((input >> 4) & 2) | (input & 1);
      const int column = (input >> 1) & 15;
      // Box 0 lands in the top nibble (shift 28) and box 7 in the lowest (shift 0).
      const uint32_t beforeP = static_cast<uint32_t>(kSBoxes[box][row][column]) << (28 - 4 * box);
      uint32_t afterP = 0;
      for (int bit = 0; bit < 32; ++bit) {
        // Output bit `bit`, counted from the top, takes input bit kPermutationP[bit], also counted
        // from 1 at the top.
        afterP |= ((beforeP >> (32 - kPermutationP[bit])) & 1u) << (31 - bit);
      }
      tables[box][input] = afterP;
    }
  }
  return tables;
}

constexpr SpTables kSp = buildSpTables();

// count must lie between 1 and 31, since 0 would shift by 32, which C++ leaves undefined; the
// callers pass 3 and 7.
inline uint32_t rotateRight(uint32_t value, int count) { return (value >> count) | (value << (32 - count)); }

// The first byte becomes the top of the word, so a block's first byte holds bits 1 to 8 in the
// standard's numbering.
inline uint32_t bigEndianWord(const unsigned char *bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

inline void storeBigEndian(uint32_t value, unsigned char *bytes) {
  bytes[0] = static_cast<unsigned char>(value >> 24);
  bytes[1] = static_cast<unsigned char>(value >> 16);
  bytes[2] = static_cast<unsigned char>(value >> 8);
  bytes[3] = static_cast<unsigned char>(value);
}

// Exchanges the bits of `a` selected by mask << shift with the bits of `b`
// selected by mask.
inline void swapBits(uint32_t &a, uint32_t &b, int shift, uint32_t mask) {
  // t holds the selected bits in which the two sides differ, and XORing it into both exchanges
  // them; with shift 4 and mask 0x0F0F0F0F the high nibbles of a's bytes swap with the low nibbles
  // of b's.
  const uint32_t t = ((a >> shift) ^ b) & mask;
  b ^= t;
  a ^= t << shift;
}

// The expansion E takes six overlapping bits per S-box; rotating the half by
// 3 puts the inputs of boxes 1, 3, 5, 7 on byte boundaries, rotating it by 7
// those of boxes 2, 4, 6, 8.
inline uint32_t roundFunction(uint32_t half, uint32_t evenKey, uint32_t oddKey) {
  // Each key word holds its four six-bit subkey pieces in the bytes where the rotated half places
  // each box's input, so one XOR keys four boxes.
  const uint32_t even = rotateRight(half, 3) ^ evenKey;
  const uint32_t odd = rotateRight(half, 7) ^ oddKey;
  // Masking with 63 keeps six bits per lookup; after P the eight boxes' outputs occupy disjoint
  // bits, so ORing them gives the full round output.
  return kSp[0][(even >> 24) & 63] | kSp[2][(even >> 16) & 63] | kSp[4][(even >> 8) & 63] | kSp[6][even & 63] |
         kSp[7][(odd >> 24) & 63] | kSp[1][(odd >> 16) & 63] | kSp[3][(odd >> 8) & 63] | kSp[5][odd & 63];
}

}  // namespace

// Fills two words per round in round order, the even word then the odd one, with pieces placed in
// the bytes roundFunction reads.
void makeSchedule(const unsigned char key[8], uint32_t schedule[kScheduleWords]) {
  uint64_t keyBits = 0;
  // key[0] becomes the top byte, so bit n of the standard is at shift 64 - n here.
  for (int i = 0; i < 8; ++i) keyBits = keyBits << 8 | key[i];
  uint32_t c = 0, d = 0;
  for (int i = 0; i < 28; ++i) {
    c = c << 1 | static_cast<uint32_t>((keyBits >> (64 - kPermutedChoice1[i])) & 1);
    d = d << 1 | static_cast<uint32_t>((keyBits >> (64 - kPermutedChoice1[i + 28])) & 1);
  }
  for (int round = 0; round < 16; ++round) {
    for (int s = 0; s < kKeyShifts[round]; ++s) {
      // Rotates each 28-bit half left by one; the mask clears the bit pushed past bit 27.
      c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
      d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
    }
    // C sits above D in 56 bits, so kPermutedChoice2 entry n is read at shift 56 - n.
    const uint64_t cd = static_cast<uint64_t>(c) << 28 | d;
    uint64_t subkey = 0;
    for (int i = 0; i < 48; ++i) subkey = subkey << 1 | ((cd >> (56 - kPermutedChoice2[i])) & 1);
    uint32_t piece[8];
    // Cuts the 48-bit subkey into eight six-bit pieces, box 0 taken from the top.
    for (int box = 0; box < 8; ++box) piece[box] = static_cast<uint32_t>(subkey >> (42 - 6 * box)) & 63;
    schedule[2 * round] = piece[0] << 24 | piece[2] << 16 | piece[4] << 8 | piece[6];
    schedule[2 * round + 1] = piece[7] << 24 | piece[1] << 16 | piece[3] << 8 | piece[5];
  }
}

void cryptBlock(const unsigned char in[8], unsigned char out[8], const uint32_t schedule[kScheduleWords],
                bool encrypt) {
  uint32_t left = bigEndianWord(in);
  uint32_t right = bigEndianWord(in + 4);
  // The five masked swaps perform the initial permutation; the undo at the end runs the same swaps
  // in reverse order with the halves' roles exchanged, so the order of these lines matters.
  swapBits(left, right, 4, 0x0F0F0F0F);
  swapBits(left, right, 16, 0x0000FFFF);
  swapBits(right, left, 2, 0x33333333);
  swapBits(right, left, 8, 0x00FF00FF);
  swapBits(left, right, 1, 0x55555555);

  // Decryption starts at the last round's words (30 and 31) and walks back, which fixes the
  // schedule at 16 rounds of two words.
  const uint32_t *key = encrypt ? schedule : schedule + 30;
  const int step = encrypt ? 4 : -4;
  // Each pass does two rounds, so the halves trade roles without a swap; encrypting, key moves
  // forward 4 words per pass (rounds 2p and 2p + 1), decrypting it moves back 4 from round 15.
  for (int pair = 0; pair < 8; ++pair, key += step) {
    left ^= roundFunction(right, key[0], key[1]);
    const uint32_t *next = encrypt ? key + 2 : key - 2;
    right ^= roundFunction(left, next[0], next[1]);
  }

  // The halves leave swapped, then the initial permutation is undone.
  swapBits(right, left, 1, 0x55555555);
  swapBits(left, right, 8, 0x00FF00FF);
  swapBits(left, right, 2, 0x33333333);
  swapBits(right, left, 16, 0x0000FFFF);
  swapBits(right, left, 4, 0x0F0F0F0F);
  // right is stored first, which gives the final exchange of halves after round 16.
  storeBigEndian(right, out);
  storeBigEndian(left, out + 4);
}

}  // namespace vrx::des

// Always returns 0; key is the eight key bytes, whose parity bits the schedule ignores.
int VRXdes_key(const BYTE *key, DWORD *schedule) {
  vrx::des::makeSchedule(key, schedule);
  return 0;
}

// Processes one eight-byte block; any non-zero encrypt selects encryption and zero selects
// decryption, and the result is always 0.
int VRXdes_encrypt(const BYTE *in, BYTE *out, const DWORD *schedule, int encrypt) {
  vrx::des::cryptBlock(in, out, schedule, encrypt != 0);
  return 0;
}
