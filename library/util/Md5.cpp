// MD5 with the library's output order. The library keeps one context, reset by
// every VRXMD5_crypt, and one digest buffer that is cleared as it is read.
#include <vrx32/hash.h>

#include "md5.h"

#include <cstdint>
#include <cstring>

namespace {

struct Md5Context {
  uint32_t state[4];
  uint32_t bitCount[2];  // low word first
  unsigned char buffer[64];
  unsigned char digest[16];
};

Md5Context context;

void reset() {
  std::memcpy(context.state, vrx::md5::kStartState, sizeof context.state);
  context.bitCount[0] = 0;
  context.bitCount[1] = 0;
}

void absorb(const unsigned char *input, size_t length) {
  size_t filled = (context.bitCount[0] >> 3) & 63;
  const uint64_t bits =
      (static_cast<uint64_t>(context.bitCount[1]) << 32 | context.bitCount[0]) + (uint64_t{length} << 3);
  context.bitCount[0] = static_cast<uint32_t>(bits);
  context.bitCount[1] = static_cast<uint32_t>(bits >> 32);

  if (filled > 0) {
    const size_t room = 64 - filled;
    if (length < room) {
      std::memcpy(context.buffer + filled, input, length);
      return;
    }
    std::memcpy(context.buffer + filled, input, room);
    vrx::md5::compress(context.state, context.buffer);
    input += room;
    length -= room;
  }
  // Whole blocks are transformed where they lie, without a copy.
  for (; length >= 64; input += 64, length -= 64) vrx::md5::compress(context.state, input);
  std::memcpy(context.buffer, input, length);
}

// Copies the digest buffer out with every group of four bytes reversed,
// clearing the buffer as it goes.
void takeDigest(unsigned char *out) {
  for (int i = 0; i < 16; ++i) {
    out[(i & ~3) + 3 - (i & 3)] = context.digest[i];
    context.digest[i] = 0;
  }
}

}  // namespace

void VRXMD5Final(void) {
  unsigned char lengthBytes[8];
  for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<unsigned char>(context.bitCount[i / 4] >> (8 * (i % 4)));
  static const unsigned char kPadding[64] = {0x80};
  const size_t filled = (context.bitCount[0] >> 3) & 63;
  absorb(kPadding, filled < 56 ? 56 - filled : 120 - filled);
  absorb(lengthBytes, 8);
  for (int i = 0; i < 16; ++i) context.digest[i] = static_cast<unsigned char>(context.state[i / 4] >> (8 * (i % 4)));
}

void VRXMD5GetHash(void *out) { takeDigest(static_cast<unsigned char *>(out)); }

void VRXMD5_crypt(const void *data, int len, void *out) {
  reset();
  if (len > 0) absorb(static_cast<const unsigned char *>(data), static_cast<size_t>(len));
  VRXMD5Final();
  takeDigest(static_cast<unsigned char *>(out));
}
