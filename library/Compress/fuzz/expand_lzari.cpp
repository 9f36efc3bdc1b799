// Arbitrary bytes through the bounded lzari expander: it must neither read
// past the input nor write past the length it is given.
#include "../bounded.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  // The first byte chooses the length; the rest is the stream.
  const int len = data[0] * 16;
  std::vector<BYTE> out(static_cast<size_t>(len));
  const int result = compress::expandLzari(data + 1, static_cast<int>(size - 1), out.data(), len);
  if (result != 0 && result != -1) __builtin_trap();
  return 0;
}
