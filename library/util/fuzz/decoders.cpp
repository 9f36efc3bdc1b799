// Feeds arbitrary text to the two decoders in an exactly sized global block,
// so any read past the given characters or write past the new block shows.
#include <vrx32.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void decodeWith(int (*decoder)(char **, int), const uint8_t *data, size_t size, size_t limit) {
  char *buffer = static_cast<char *>(GlobalAlloc(GMEM_FIXED, size));
  if (size > 0) std::memcpy(buffer, data, size);
  const int produced = decoder(&buffer, static_cast<int>(size));
  if (produced < 0 || static_cast<size_t>(produced) > limit) std::abort();
  GlobalFree(buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  decodeWith(VRXUudecode, data, size, size + 8);
  decodeWith(VRXZEPHDECODE, data, size, size / 2);
  return 0;
}
