/* Cumulative counts of the arithmetic coders: coding a symbol adds one to
   every count on one side of it, the hot loop of their models. */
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

}  // namespace compress

#endif
