/* String comparisons for the match searches of the LZ coders: common
   prefixes in blocks of sixteen bytes, and eight bytes as ordered numbers. */
#ifndef VRX_COMPRESS_PREFIX_H
#define VRX_COMPRESS_PREFIX_H

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace compress {

/* The first index in [from, limit) where a and b differ, or limit; `difference`
   gets a[i] - b[i] there (0 at limit). The bytes before `from` are equal and
   limit is at least 16: the sixteen-byte blocks compared stay below `limit`,
   the last one overlapping the one before it. */
inline int commonPrefixInBlocks(const unsigned char *a, const unsigned char *b, int from, int limit, int &difference) {
  for (int i = from; i < limit; i += 16) {
    const int block = std::min(i, limit - 16);
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + block));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + block));
    const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFF;
    if (differ != 0) {
      const int at = block + __builtin_ctz(differ);
      difference = a[at] - b[at];
      return at;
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
