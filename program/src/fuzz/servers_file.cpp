// Arbitrary text as servers.cfg: keys, comments and values of any length.
#include <cstdint>
#include <string>

#include "outside_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 16)) return 0;
  vorlix::parseOutsideWorld(std::string(reinterpret_cast<const char *>(data), size));
  return 0;
}
