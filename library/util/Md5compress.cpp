// The MD5 block transform: four rounds of sixteen steps, unrolled so the
// state stays in registers.
#include "md5.h"

namespace vrx::md5 {
namespace {

// Folds one 64-byte block into a four-word MD5 chaining state. The block is read as sixteen
// little-endian words, and the 64 steps run on working copies a to d. The sum is then added back
// into `state`, so the caller must pass a state that already holds the start values or an earlier
// result. Every shift count given to rotateLeft lies between 4 and 23, so neither of its two
// shifts reaches 32.
inline uint32_t rotateLeft(uint32_t value, int count) { return (value << count) | (value >> (32 - count)); }

// Takes each bit from y where x has a 1 and from z where x has a 0: x=1, y=1, z=0 gives 0 ^ (1 &
// 1) = 1, which is y.
inline uint32_t selectF(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
// Takes each bit from x where z has a 1 and from y where z has a 0: z=1 gives y ^ (x ^ y) = x.
inline uint32_t selectG(uint32_t x, uint32_t y, uint32_t z) { return y ^ (z & (x ^ y)); }
inline uint32_t parityH(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
// Where a bit of z is 0, x | ~z is 1 there, so the result bit is the inverse of y.
inline uint32_t mixI(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Byte 0 is the lowest, so bytes 01 02 03 04 give 0x04030201 on any host order, and the block
// needs no alignment.
inline uint32_t littleEndianWord(const unsigned char *bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

// Expands to two statements, so it is written only as a whole statement line. Each call rewrites
// its second argument from the other three, and the argument order rotates so the four registers
// take turns.
#define VRX_MD5_STEP(f, a, b, c, d, word, constant, shift) \
  a += f(b, c, d) + (word) + (constant);                   \
  a = rotateLeft(a, shift) + b

void compress(uint32_t state[4], const unsigned char block[64]) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = littleEndianWord(block + 4 * i);
  // Working copies keep `state` unchanged until the additions at the end.
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

  // Round one takes the words in order 0 to 15, with shifts 7, 12, 17 and 22 repeating.
  VRX_MD5_STEP(selectF, a, b, c, d, x[0], 0xd76aa478u, 7);
  VRX_MD5_STEP(selectF, d, a, b, c, x[1], 0xe8c7b756u, 12);
  VRX_MD5_STEP(selectF, c, d, a, b, x[2], 0x242070dbu, 17);
  VRX_MD5_STEP(selectF, b, c, d, a, x[3], 0xc1bdceeeu, 22);
  VRX_MD5_STEP(selectF, a, b, c, d, x[4], 0xf57c0fafu, 7);
  VRX_MD5_STEP(selectF, d, a, b, c, x[5], 0x4787c62au, 12);
  VRX_MD5_STEP(selectF, c, d, a, b, x[6], 0xa8304613u, 17);
  VRX_MD5_STEP(selectF, b, c, d, a, x[7], 0xfd469501u, 22);
  VRX_MD5_STEP(selectF, a, b, c, d, x[8], 0x698098d8u, 7);
  VRX_MD5_STEP(selectF, d, a, b, c, x[9], 0x8b44f7afu, 12);
  VRX_MD5_STEP(selectF, c, d, a, b, x[10], 0xffff5bb1u, 17);
  VRX_MD5_STEP(selectF, b, c, d, a, x[11], 0x895cd7beu, 22);
  VRX_MD5_STEP(selectF, a, b, c, d, x[12], 0x6b901122u, 7);
  VRX_MD5_STEP(selectF, d, a, b, c, x[13], 0xfd987193u, 12);
  VRX_MD5_STEP(selectF, c, d, a, b, x[14], 0xa679438eu, 17);
  VRX_MD5_STEP(selectF, b, c, d, a, x[15], 0x49b40821u, 22);

  // Round two takes word (1 + 5i) mod 16 at step i: 1, 6, 11, 0, 5 and so on.
  VRX_MD5_STEP(selectG, a, b, c, d, x[1], 0xf61e2562u, 5);
  VRX_MD5_STEP(selectG, d, a, b, c, x[6], 0xc040b340u, 9);
  VRX_MD5_STEP(selectG, c, d, a, b, x[11], 0x265e5a51u, 14);
  VRX_MD5_STEP(selectG, b, c, d, a, x[0], 0xe9b6c7aau, 20);
  VRX_MD5_STEP(selectG, a, b, c, d, x[5], 0xd62f105du, 5);
  VRX_MD5_STEP(selectG, d, a, b, c, x[10], 0x02441453u, 9);
  VRX_MD5_STEP(selectG, c, d, a, b, x[15], 0xd8a1e681u, 14);
  VRX_MD5_STEP(selectG, b, c, d, a, x[4], 0xe7d3fbc8u, 20);
  VRX_MD5_STEP(selectG, a, b, c, d, x[9], 0x21e1cde6u, 5);
  VRX_MD5_STEP(selectG, d, a, b, c, x[14], 0xc33707d6u, 9);
  VRX_MD5_STEP(selectG, c, d, a, b, x[3], 0xf4d50d87u, 14);
  VRX_MD5_STEP(selectG, b, c, d, a, x[8], 0x455a14edu, 20);
  VRX_MD5_STEP(selectG, a, b, c, d, x[13], 0xa9e3e905u, 5);
  VRX_MD5_STEP(selectG, d, a, b, c, x[2], 0xfcefa3f8u, 9);
  VRX_MD5_STEP(selectG, c, d, a, b, x[7], 0x676f02d9u, 14);
  VRX_MD5_STEP(selectG, b, c, d, a, x[12], 0x8d2a4c8au, 20);

  // Round three takes word (5 + 3i) mod 16: 5, 8, 11, 14, 1 and so on.
  VRX_MD5_STEP(parityH, a, b, c, d, x[5], 0xfffa3942u, 4);
  VRX_MD5_STEP(parityH, d, a, b, c, x[8], 0x8771f681u, 11);
  VRX_MD5_STEP(parityH, c, d, a, b, x[11], 0x6d9d6122u, 16);
  VRX_MD5_STEP(parityH, b, c, d, a, x[14], 0xfde5380cu, 23);
  VRX_MD5_STEP(parityH, a, b, c, d, x[1], 0xa4beea44u, 4);
  VRX_MD5_STEP(parityH, d, a, b, c, x[4], 0x4bdecfa9u, 11);
  VRX_MD5_STEP(parityH, c, d, a, b, x[7], 0xf6bb4b60u, 16);
  VRX_MD5_STEP(parityH, b, c, d, a, x[10], 0xbebfbc70u, 23);
  VRX_MD5_STEP(parityH, a, b, c, d, x[13], 0x289b7ec6u, 4);
  VRX_MD5_STEP(parityH, d, a, b, c, x[0], 0xeaa127fau, 11);
  VRX_MD5_STEP(parityH, c, d, a, b, x[3], 0xd4ef3085u, 16);
  VRX_MD5_STEP(parityH, b, c, d, a, x[6], 0x04881d05u, 23);
  VRX_MD5_STEP(parityH, a, b, c, d, x[9], 0xd9d4d039u, 4);
  VRX_MD5_STEP(parityH, d, a, b, c, x[12], 0xe6db99e5u, 11);
  VRX_MD5_STEP(parityH, c, d, a, b, x[15], 0x1fa27cf8u, 16);
  VRX_MD5_STEP(parityH, b, c, d, a, x[2], 0xc4ac5665u, 23);

  // Round four takes word 7i mod 16: 0, 7, 14, 5, 12 and so on.
  VRX_MD5_STEP(mixI, a, b, c, d, x[0], 0xf4292244u, 6);
  VRX_MD5_STEP(mixI, d, a, b, c, x[7], 0x432aff97u, 10);
  VRX_MD5_STEP(mixI, c, d, a, b, x[14], 0xab9423a7u, 15);
  VRX_MD5_STEP(mixI, b, c, d, a, x[5], 0xfc93a039u, 21);
  VRX_MD5_STEP(mixI, a, b, c, d, x[12], 0x655b59c3u, 6);
  VRX_MD5_STEP(mixI, d, a, b, c, x[3], 0x8f0ccc92u, 10);
  VRX_MD5_STEP(mixI, c, d, a, b, x[10], 0xffeff47du, 15);
  VRX_MD5_STEP(mixI, b, c, d, a, x[1], 0x85845dd1u, 21);
  VRX_MD5_STEP(mixI, a, b, c, d, x[8], 0x6fa87e4fu, 6);
  VRX_MD5_STEP(mixI, d, a, b, c, x[15], 0xfe2ce6e0u, 10);
  VRX_MD5_STEP(mixI, c, d, a, b, x[6], 0xa3014314u, 15);
  VRX_MD5_STEP(mixI, b, c, d, a, x[13], 0x4e0811a1u, 21);
  VRX_MD5_STEP(mixI, a, b, c, d, x[4], 0xf7537e82u, 6);
  VRX_MD5_STEP(mixI, d, a, b, c, x[11], 0xbd3af235u, 10);
  VRX_MD5_STEP(mixI, c, d, a, b, x[2], 0x2ad7d2bbu, 15);
  VRX_MD5_STEP(mixI, b, c, d, a, x[9], 0xeb86d391u, 21);

  // Unsigned addition wraps modulo 2^32, and the previous state enters the result through these
  // sums.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

#undef VRX_MD5_STEP

}  // namespace vrx::md5
