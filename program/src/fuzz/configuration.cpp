// Arbitrary text as the maker's configuration file: sections, counts and
// values of any length must fit their slots.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 16)) return 0;
  // Exactly the bytes that arrived: the parser must not look past them.
  auto text = std::make_unique<char[]>(size);
  std::copy(data, data + size, text.get());
  vorlix::Configuration config;
  vorlix::parseConfiguration(text.get(), size, config);
  return 0;
}
