// IDEA: 8 rounds and the output transformation over four 16-bit words.
// Multiplication is modulo 65537 with 0 standing for 65536; addition is
// modulo 65536. The state lives on the stack.
#include <vrx32/crypt.h>

#include <cstdint>

namespace {

constexpr int kRounds = 8;

inline uint16_t multiply(uint16_t a, uint16_t b) {
  if (a == 0) return static_cast<uint16_t>(1 - b);
  if (b == 0) return static_cast<uint16_t>(1 - a);
  const uint32_t product = static_cast<uint32_t>(a) * b;
  const uint16_t low = static_cast<uint16_t>(product);
  const uint16_t high = static_cast<uint16_t>(product >> 16);
  return static_cast<uint16_t>(low - high + (low < high ? 1 : 0));
}

// Inverse modulo 65537 as x^(65537 - 2); 0 (that is 65536, its own inverse)
// and 1 map to themselves.
uint16_t multiplicativeInverse(uint16_t x) {
  if (x <= 1) return x;
  uint16_t result = 1;
  uint16_t base = x;
  for (uint32_t exponent = 65535; exponent != 0; exponent >>= 1) {
    if (exponent & 1) result = multiply(result, base);
    base = multiply(base, base);
  }
  return result;
}

inline uint16_t additiveInverse(uint16_t x) { return static_cast<uint16_t>(0x10000 - x); }

}  // namespace

void VRXExpandIdealKey(const WORD *key, WORD *schedule) {
  // Each group of 8 subkeys is the 128-bit key rotated left by 25 more bits.
  uint64_t high = 0, low = 0;
  for (int i = 0; i < 4; ++i) high = high << 16 | key[i];
  for (int i = 4; i < 8; ++i) low = low << 16 | key[i];
  for (int j = 0; j < VRX_IDEA_SCHEDULE_WORDS; ++j) {
    if (j > 0 && j % 8 == 0) {
      const uint64_t newHigh = high << 25 | low >> 39;
      low = low << 25 | high >> 39;
      high = newHigh;
    }
    const int word = j % 8;
    const uint64_t half = word < 4 ? high : low;
    schedule[j] = static_cast<WORD>(half >> (48 - 16 * (word % 4)));
  }
}

void VRXInvertIdeaKey(const WORD *schedule, WORD *inverse) {
  // Round r of decryption undoes round 9 - r of encryption (the output
  // transformation counting as round 9), with the mixing keys of round 8 - r.
  for (int round = 0; round <= kRounds; ++round) {
    const WORD *from = schedule + 6 * (kRounds - round);
    WORD *to = inverse + 6 * round;
    const bool outer = round == 0 || round == kRounds;
    to[0] = multiplicativeInverse(from[0]);
    to[1] = additiveInverse(from[outer ? 1 : 2]);
    to[2] = additiveInverse(from[outer ? 2 : 1]);
    to[3] = multiplicativeInverse(from[3]);
    if (round < kRounds) {
      to[4] = schedule[6 * (kRounds - 1 - round) + 4];
      to[5] = schedule[6 * (kRounds - 1 - round) + 5];
    }
  }
}

void VRXIdea_crypt(const WORD *in, WORD *out, const WORD *schedule) {
  uint16_t x1 = in[0], x2 = in[1], x3 = in[2], x4 = in[3];
  const WORD *z = schedule;
  for (int round = 0; round < kRounds; ++round, z += 6) {
    const uint16_t e = multiply(x1, z[0]);
    const uint16_t h = multiply(x4, z[3]);
    const uint16_t a = static_cast<uint16_t>(x2 + z[1]);
    const uint16_t b = static_cast<uint16_t>(x3 + z[2]);
    const uint16_t o = multiply(b ^ e, z[4]);
    const uint16_t u = multiply(static_cast<uint16_t>(o + (a ^ h)), z[5]);
    const uint16_t ou = static_cast<uint16_t>(o + u);
    x1 = e ^ u;
    x4 = h ^ ou;
    x2 = b ^ u;
    x3 = a ^ ou;
  }
  out[0] = multiply(x1, z[0]);
  out[1] = static_cast<WORD>(x3 + z[1]);
  out[2] = static_cast<WORD>(x2 + z[2]);
  out[3] = multiply(x4, z[3]);
}
