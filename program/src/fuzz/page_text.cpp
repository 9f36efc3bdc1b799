// Arbitrary answer pages through the text extraction of verbose mode (into
// an output of a size the first byte chooses) and the warning of the week.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "maker_site.h"
#include "page_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const size_t capacity = 1 + data[0] * 8;
  const size_t length = size - 1;
  auto page = std::make_unique<char[]>(length);
  std::copy(data + 1, data + size, page.get());
  vorlix::warningText(page.get(), length);
  auto output = std::make_unique<char[]>(capacity);
  vorlix::extractPageText(page.get(), length, output.get(), capacity);
  return 0;
}
