// DES on one 8-byte block, shared by the exported single-block calls and the
// buffer-level cipher so the hot loop stays inside the library.
#ifndef VRX_CRYPT_DES_BLOCK_H
#define VRX_CRYPT_DES_BLOCK_H

#include <cstdint>

namespace vrx::des {

// 16 rounds of two words; each word carries four 6-bit pieces of the round
// key at byte boundaries, aligned with how the rounds slice the data half.
constexpr int kScheduleWords = 32;

void makeSchedule(const unsigned char key[8], uint32_t schedule[kScheduleWords]);
void cryptBlock(const unsigned char in[8], unsigned char out[8], const uint32_t schedule[kScheduleWords], bool encrypt);

}  // namespace vrx::des

#endif
