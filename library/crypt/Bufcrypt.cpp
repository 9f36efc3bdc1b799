// The key-stream cipher. The stream depends only on the key text, so the same
// call enciphers and deciphers. Each byte of the stream is (K[0] * i) XOR K[i]
// with i the position in the working key K, after which K[i] absorbs its
// right-hand neighbour (K[0] for the last byte) and is kept non-zero.
#include <vrx32/crypt.h>

#include <cstring>
#include <vector>

namespace {

// Keys of ordinary length stay on the stack.
constexpr size_t kShortKey = 256;

void applyKeyStream(BYTE *key, size_t n, BYTE *bytes, size_t count) {
  size_t i = 0;
  BYTE first = key[0];  // K[0] changes only at i = 0, where it is multiplied by 0
  for (size_t at = 0; at < count; ++at) {
    bytes[at] ^= static_cast<BYTE>(first * i) ^ key[i];
    const BYTE next = i + 1 < n ? key[i + 1] : key[0];
    BYTE changed = static_cast<BYTE>(key[i] + next);
    if (changed == 0) changed = 1;
    key[i] = changed;
    if (++i == n) {
      i = 0;
    } else if (i == 1) {
      first = key[0];
    }
  }
}

}  // namespace

BYTE *VRXInitcrypt(const char *keytext) {
  const size_t n = keytext != nullptr ? std::strlen(keytext) : 0;
  BYTE *copy = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, n > 0 ? n : 1));
  if (copy != nullptr && n > 0) std::memcpy(copy, keytext, n);
  return copy;
}

void VRXBufcrypt(const char *keytext, void *buffer, int len) {
  if (keytext == nullptr || buffer == nullptr || len <= 0) return;
  const size_t n = std::strlen(keytext);
  if (n == 0) return;
  BYTE shortKey[kShortKey];
  std::vector<BYTE> longKey;
  BYTE *key = shortKey;
  if (n > kShortKey) {
    longKey.resize(n);
    key = longKey.data();
  }
  std::memcpy(key, keytext, n);
  applyKeyStream(key, n, static_cast<BYTE *>(buffer), static_cast<size_t>(len));
}
