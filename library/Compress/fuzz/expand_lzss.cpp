// Arbitrary bytes through the bounded lzss expander: it must neither read
// past the input nor write past the room it is given.
#include "../bounded.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  // The first byte chooses the room; the rest is the stream.
  const int capacity = data[0] * 16;
  std::vector<BYTE> out(static_cast<size_t>(capacity));
  const int result = compress::expandLzss(data + 1, static_cast<int>(size - 1), out.data(), capacity);
  if (result < -1 || result > capacity) __builtin_trap();
  return 0;
}
