// The letter-pair encoding: every byte becomes two capital letters, the low
// "digit" in base 26 first, so encoded data is plain text that survives any
// transport that keeps letters.
#include <vrx32/strings.h>

#include "replace_block.h"

#include <array>
#include <climits>

namespace {

constexpr int kTrailerZeros = 6;

struct LetterPairs {
  std::array<unsigned char, 512> letters{};
  constexpr LetterPairs() {
    for (int b = 0; b < 256; ++b) {
      letters[2 * b] = static_cast<unsigned char>('A' + b % 26);
      letters[2 * b + 1] = static_cast<unsigned char>('A' + b / 26);
    }
  }
};

constexpr LetterPairs kPairs;

}  // namespace

int VRXZEPHENCODE(char **buffer, int len) {
  if (buffer == nullptr || (len > 0 && *buffer == nullptr)) return -1;
  if (len < 0) len = 0;
  if (len > (INT_MAX - kTrailerZeros) / 2) return -1;
  const int length = 2 * len + kTrailerZeros;
  unsigned char *encoded = vrx::util::allocateGlobalBytes(static_cast<size_t>(length));
  if (encoded == nullptr) return -1;
  const unsigned char *in = reinterpret_cast<const unsigned char *>(*buffer);
  for (int i = 0; i < len; ++i) {
    encoded[2 * i] = kPairs.letters[2 * in[i]];
    encoded[2 * i + 1] = kPairs.letters[2 * in[i] + 1];
  }
  vrx::util::replaceCallerBlock(buffer, encoded);
  return length;
}

// Any pair decodes to some byte, letters or not; an odd last letter is left.
int VRXZEPHDECODE(char **buffer, int len) {
  if (buffer == nullptr || (len > 1 && *buffer == nullptr)) return -1;
  const int count = len > 0 ? len / 2 : 0;
  unsigned char *decoded = vrx::util::allocateGlobalBytes(static_cast<size_t>(count));
  if (decoded == nullptr) return -1;
  const unsigned char *in = reinterpret_cast<const unsigned char *>(*buffer);
  for (int i = 0; i < count; ++i) {
    decoded[i] = static_cast<unsigned char>(in[2 * i] + 26u * in[2 * i + 1] + 37u);
  }
  vrx::util::replaceCallerBlock(buffer, decoded);
  return count;
}
