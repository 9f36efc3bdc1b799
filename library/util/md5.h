// The MD5 compression function on its own, shared inside the library: the
// exported digest builds on it and the MDC cipher uses it as its round
// function on single 64-byte blocks.
#ifndef VRX32_UTIL_MD5_H
#define VRX32_UTIL_MD5_H

#include <cstdint>

namespace vrx::md5 {

// The four state words every digest starts from (A, B, C, D).
inline constexpr uint32_t kStartState[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

// Runs the four rounds on one block, read as sixteen little-endian words, and
// adds the result into state.
void compress(uint32_t state[4], const unsigned char block[64]);

}  // namespace vrx::md5

#endif
