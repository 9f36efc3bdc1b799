// Arbitrary text through the configuration-line readers, in an order the
// first byte chooses: every line, however long or strange, must land in its
// buffer (VRXLoadstr's caller holds exactly 1000 bytes) or be refused.
#include <vrx32.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  std::vector<uint8_t> text(data + 1, data + size);
  std::unique_ptr<FILE, int (*)(FILE *)> file(fmemopen(text.data(), text.size(), "rb"), std::fclose);
  if (!file) return 0;
  auto line = std::make_unique<char[]>(1000);
  const uint8_t plan = data[0];
  for (int step = 0; step < 256 && !std::feof(file.get()); ++step) {
    switch ((plan >> (2 * (step % 4))) & 3) {
      case 0: VRXLoadint(file.get()); break;
      case 1: VRXLoadrem(file.get()); break;
      default: VRXLoadstr(line.get(), file.get()); break;
    }
  }
  return 0;
}
