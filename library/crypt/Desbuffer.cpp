// DES over a whole buffer, as the crypto box uses it; the length never
// changes.
//
// Key: the key text is hashed into the 8 DES key bytes by a chain over DES
// (h = DES_h(m) XOR m for each 8-byte piece m of the text, the last piece
// padded with zeros, then once more over the text's length). The text goes
// in as data, not as a key, so every bit of it counts: a DES key drops the
// lowest bit of each byte.
// Data: whole blocks are chained (CBC) from a starting value that is the
// enciphered zero block; a tail of 1 to 7 bytes is XORed with the enciphered
// last cipher block (or the starting value), the way a stream cipher would,
// so it never stays in clear and needs no padding.
#include <vrx32/crypt.h>

#include "des_block.h"

#include <cstring>

namespace {

using Block = unsigned char[8];

constexpr unsigned char kHashStart[8] = {0x56, 0x52, 0x58, 0x2D, 0x44, 0x45, 0x53, 0x4B};

void hashStep(unsigned char state[8], const unsigned char piece[8]) {
  uint32_t schedule[vrx::des::kScheduleWords];
  vrx::des::makeSchedule(state, schedule);
  vrx::des::cryptBlock(piece, state, schedule, true);
  for (int i = 0; i < 8; ++i) state[i] ^= piece[i];
}

void keyScheduleFromText(const char *keytext, uint32_t schedule[vrx::des::kScheduleWords]) {
  const size_t length = keytext != nullptr ? std::strlen(keytext) : 0;
  Block state;
  std::memcpy(state, kHashStart, 8);
  for (size_t at = 0; at < length; at += 8) {
    Block piece = {};
    std::memcpy(piece, keytext + at, length - at < 8 ? length - at : 8);
    hashStep(state, piece);
  }
  Block lengthPiece;
  uint64_t remaining = length;
  for (int i = 0; i < 8; ++i, remaining >>= 8) lengthPiece[i] = static_cast<unsigned char>(remaining);
  hashStep(state, lengthPiece);
  vrx::des::makeSchedule(state, schedule);
}

// The cipher's running state over one buffer: the key schedule and the
// previous cipher block (at first the enciphered zero block).
struct Chain {
  uint32_t schedule[vrx::des::kScheduleWords];
  Block previous;
};

Chain startChain(const char *keytext) {
  Chain chain;
  keyScheduleFromText(keytext, chain.schedule);
  const Block zero = {};
  vrx::des::cryptBlock(zero, chain.previous, chain.schedule, true);
  return chain;
}

// A tail of 1 to 7 bytes is XORed with the enciphered previous block, which
// both directions know before they touch the tail.
void mixTail(unsigned char *tail, size_t count, const Chain &chain) {
  if (count == 0) return;
  Block pad;
  vrx::des::cryptBlock(chain.previous, pad, chain.schedule, true);
  for (size_t i = 0; i < count; ++i) tail[i] ^= pad[i];
}

}  // namespace

void VRXEncrypt_des(void *buffer, const char *keytext, int len) {
  if (buffer == nullptr || len <= 0) return;
  Chain chain = startChain(keytext);
  unsigned char *bytes = static_cast<unsigned char *>(buffer);
  const size_t count = static_cast<size_t>(len);
  size_t at = 0;
  for (; at + 8 <= count; at += 8) {
    for (int i = 0; i < 8; ++i) bytes[at + i] ^= chain.previous[i];
    vrx::des::cryptBlock(bytes + at, bytes + at, chain.schedule, true);
    std::memcpy(chain.previous, bytes + at, 8);
  }
  mixTail(bytes + at, count - at, chain);
}

void VRXDecrypt_des(void *buffer, const char *keytext, int len) {
  if (buffer == nullptr || len <= 0) return;
  Chain chain = startChain(keytext);
  unsigned char *bytes = static_cast<unsigned char *>(buffer);
  const size_t count = static_cast<size_t>(len);
  size_t at = 0;
  for (; at + 8 <= count; at += 8) {
    Block cipher;
    std::memcpy(cipher, bytes + at, 8);
    vrx::des::cryptBlock(bytes + at, bytes + at, chain.schedule, false);
    for (int i = 0; i < 8; ++i) bytes[at + i] ^= chain.previous[i];
    std::memcpy(chain.previous, cipher, 8);
  }
  mixTail(bytes + at, count - at, chain);
}
