// MDC: a 32-byte block cipher, a three-round Feistel network over two
// 16-byte halves whose round function is the MD5 compression of the half
// followed by 48 key bytes, started from the MD5 start state each time.
// The key's two 48-byte parts K1 and K2 serve rounds 1 and 3, and 2.
#include <vrx32/crypt.h>

#include "../util/md5.h"

#include <cstring>

namespace {

constexpr int kHalf = 16;
constexpr int kKeyPart = 48;

// out ^= F(half, keyPart); the state words go out little-endian, as an MD5
// digest does.
void mixRound(const BYTE *half, const BYTE *keyPart, BYTE *out) {
  unsigned char block[64];
  std::memcpy(block, half, kHalf);
  std::memcpy(block + kHalf, keyPart, kKeyPart);
  uint32_t state[4] = {vrx::md5::kStartState[0], vrx::md5::kStartState[1], vrx::md5::kStartState[2],
                       vrx::md5::kStartState[3]};
  vrx::md5::compress(state, block);
  for (int word = 0; word < 4; ++word) {
    for (int byte = 0; byte < 4; ++byte) out[4 * word + byte] ^= static_cast<BYTE>(state[word] >> (8 * byte));
  }
}

}  // namespace

void VRXmdc_encrypt(const BYTE *in, BYTE *out, const BYTE *key) {
  BYTE a[kHalf], t[kHalf], u[kHalf];
  std::memcpy(a, in, kHalf);
  std::memcpy(t, in + kHalf, kHalf);
  mixRound(a, key, t);  // T = B ^ F(A, K1)
  std::memcpy(u, a, kHalf);
  mixRound(t, key + kKeyPart, u);  // U = A ^ F(T, K2)
  mixRound(u, key, t);             // V = T ^ F(U, K1)
  std::memcpy(out, t, kHalf);
  std::memcpy(out + kHalf, u, kHalf);
}

void VRXmdc_decrypt(const BYTE *in, BYTE *out, const BYTE *key) {
  BYTE t[kHalf], u[kHalf], a[kHalf];
  std::memcpy(t, in, kHalf);
  std::memcpy(u, in + kHalf, kHalf);
  mixRound(u, key, t);  // T = V ^ F(U, K1)
  std::memcpy(a, u, kHalf);
  mixRound(t, key + kKeyPart, a);  // A = U ^ F(T, K2)
  mixRound(a, key, t);             // B = T ^ F(A, K1)
  std::memcpy(out, a, kHalf);
  std::memcpy(out + kHalf, t, kHalf);
}
