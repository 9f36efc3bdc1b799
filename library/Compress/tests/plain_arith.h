// The order-1 arithmetic coder's counts in their plainest form: one list of
// cumulative counts per context, each update adding one to every count past
// the symbol. The compressor and expander tests hold the library's coder to
// it bit for bit.
#ifndef VRX_COMPRESS_TESTS_PLAIN_ARITH_H
#define VRX_COMPRESS_TESTS_PLAIN_ARITH_H

#include <array>
#include <cstdint>
#include <vector>

namespace plainarith {

constexpr int kEscape = 256;
constexpr int kEndOfStream = 257;
constexpr int kFlat = 256;  // the context of the fallback table
constexpr BYTE kSignature = 0x69;

using Totals = std::array<uint32_t, 259>;  // [258] is the scale

struct Model {
  std::vector<Totals> contexts = std::vector<Totals>(257);

  Model() {
    for (int context = 0; context < kFlat; ++context) {
      contexts[context].fill(0);
      contexts[context][kEndOfStream] = 1;
      contexts[context][kEndOfStream + 1] = 1;
    }
    for (uint32_t i = 0; i < 259; ++i) contexts[kFlat][i] = i;
  }
  void update(int context, int symbol) {
    Totals &totals = contexts[static_cast<size_t>(context)];
    for (int i = symbol + 1; i < 259; ++i) ++totals[i];
    if (totals[258] < 16383) return;
    for (int i = 1; i < 259; ++i) totals[i] /= 2;
    totals[kEndOfStream] = totals[kEscape] + 1;
    totals[kEndOfStream + 1] = totals[kEndOfStream] + 1;
  }
};

}  // namespace plainarith

#endif
