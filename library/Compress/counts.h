/* Cumulative counts of the arithmetic coders: coding a symbol adds one to
   every count on one side of it, the hot loop of their models, and decoding
   one searches them. */
#ifndef VRX_COMPRESS_COUNTS_H
#define VRX_COMPRESS_COUNTS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace compress {

/* Adds one to each of `count` counts, four at a time. */
inline void addOneToEach(uint32_t *counts, size_t count) {
  using Four = uint32_t __attribute__((vector_size(16)));
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    Four four;
    std::memcpy(&four, counts + i, sizeof four);
    four += 1;
    std::memcpy(counts + i, &four, sizeof four);
  }
  for (; i < count; ++i) ++counts[i];
}

/* The first index in [first, last) whose count is at most x, or last: a
   halving search for counts that never rise with the index. The answer stays
   within [base, base + length]; each step picks its half with a mask, not a
   branch the data would decide. */
inline int firstAtMost(const uint32_t *counts, int first, int last, uint32_t x) {
  if (last <= first) return first;
  const uint32_t *base = counts + first;
  int length = last - first;
  while (length > 1) {
    const int half = length / 2;
    base += half & -static_cast<int>(base[half] > x);
    length -= half;
  }
  return static_cast<int>(base - counts) + (*base > x);
}

}  // namespace compress

#endif
