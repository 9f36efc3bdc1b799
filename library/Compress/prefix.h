/* Common prefix of two byte strings, eight bytes at a time, for the match
   searches of the LZ coders. */
#ifndef VRX_COMPRESS_PREFIX_H
#define VRX_COMPRESS_PREFIX_H

#include <cstdint>
#include <cstring>

namespace compress {

/* The first index in [from, limit) where a and b differ, or limit; `difference`
   gets a[i] - b[i] there (0 at limit). Relies on little-endian loads. */
inline int commonPrefix(const unsigned char *a, const unsigned char *b, int from, int limit, int &difference) {
  int i = from;
  for (; i + 8 <= limit; i += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) {
      i += __builtin_ctzll(x ^ y) >> 3;
      difference = a[i] - b[i];
      return i;
    }
  }
  for (; i < limit; ++i) {
    if (a[i] != b[i]) {
      difference = a[i] - b[i];
      return i;
    }
  }
  difference = 0;
  return limit;
}

/* Eight bytes as a number that orders as the bytes do. */
inline uint64_t orderedKey(const unsigned char *at) {
  uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return __builtin_bswap64(bytes);
}

/* Leading equal bytes of two 8-byte keys, 8 when they are equal. */
inline int equalBytes(uint64_t a, uint64_t b) { return a == b ? 8 : __builtin_clzll(a ^ b) >> 3; }

}  // namespace compress

#endif
