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
   halving search for counts that never rise with the index. Each step picks
   its half without a branch, since the data decides it. */
inline int firstAtMost(const uint32_t *counts, int first, int last, uint32_t x) {
  int base = first;
  int length = last - first;
  while (length > 0) {
    const int half = length / 2;
    const bool above = counts[base + half] > x;
    base = above ? base + half + 1 : base;
    length = above ? length - half - 1 : half;
  }
  return base;
}

}  // namespace compress

#endif
