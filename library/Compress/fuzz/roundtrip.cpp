// Any input through each compressor and back through the bounded expanders,
// given exactly the stream and room for the input: the bytes must come back.
#include "../bounded.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Method {
  int (*compress)(const BYTE *, BYTE *, int);
  int (*expand)(const BYTE *, int, BYTE *, int);
  bool returnsLength;
};

const Method kMethods[] = {
    {VRXCompress_lzss, compress::expandLzss, true},       {VRXCompress_lzari, compress::expandLzari, false},
    {VRXCompress_lzw15v, compress::expandLzw15v, true},   {VRXCompress_ahuff, compress::expandAhuff, true},
    {VRXCompress_arith1e, compress::expandArith1e, true},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 18)) return 0;
  const int len = static_cast<int>(size);
  for (const Method &method : kMethods) {
    std::vector<BYTE> packed(size * 2 + 64);
    const int packedSize = method.compress(data, packed.data(), len);
    if (packedSize < 1 || static_cast<size_t>(packedSize) > packed.size()) __builtin_trap();
    packed.resize(static_cast<size_t>(packedSize));
    std::vector<BYTE> out(size);
    const int result = method.expand(packed.data(), packedSize, out.data(), len);
    if (result != (method.returnsLength ? len : 0)) __builtin_trap();
    if (size && std::memcmp(out.data(), data, size) != 0) __builtin_trap();
  }
  return 0;
}
