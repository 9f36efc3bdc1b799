// Deterministic inputs for the codec tests and benchmarks.
#ifndef VRX_COMPRESS_TESTS_CORPUS_H
#define VRX_COMPRESS_TESTS_CORPUS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corpus {

using Bytes = std::vector<unsigned char>;

// Advances the caller's state by one linear congruential step and returns the new state's top 24
// bits, dropping its 8 lowest bits.
inline uint32_t nextRandom(uint32_t &state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// Words of a small vocabulary with spaces, punctuation and line breaks.
inline Bytes englishLike(size_t size, uint32_t seed = 1) {
  // Twenty-eight words; each one is chosen by the next random value modulo the table size. The
  // longest is 11 letters, so one pass of the loop overshoots `size` by at most 12 bytes, which
  // the reserve of 16 covers.
  static const char *const words[] = {
      "the",    "of",    "and",     "to",       "in",          "is",         "site", "search",   "engine", "directory",
      "submit", "your",  "page",    "keywords", "description", "that",       "with", "for",      "web",    "promotion",
      "title",  "owner", "address", "listing",  "category",    "commercial", "free", "moderated"};
  Bytes text;
  text.reserve(size + 16);
  uint32_t state = seed;
  while (text.size() < size) {
    const std::string word = words[nextRandom(state) % (sizeof words / sizeof *words)];
    text.insert(text.end(), word.begin(), word.end());
    // Each word is followed by one separator: a line break when the roll is 0, a comma when it is
    // 1, and a space in the other 14 of 16 cases.
    const uint32_t roll = nextRandom(state) % 16;
    text.push_back(roll == 0 ? '\n' : roll == 1 ? ',' : ' ');
  }
  // Trims the last word's overshoot, so the result is exactly `size` bytes and may end mid-word.
  text.resize(size);
  return text;
}

inline Bytes randomBytes(size_t size, uint32_t seed = 7) {
  Bytes bytes(size);
  uint32_t state = seed;
  // Each byte takes the low 8 bits of the 24-bit value.
  for (auto &byte : bytes) byte = static_cast<unsigned char>(nextRandom(state));
  return bytes;
}

inline Bytes run(size_t size, unsigned char value) { return Bytes(size, value); }

// Records of small integers, zero padding and repeated headers, as in executables.
inline Bytes binaryLike(size_t size, uint32_t seed = 3) {
  Bytes bytes;
  bytes.reserve(size + 64);
  uint32_t state = seed;
  // A record is one of three kinds. Kind 0, 1 time in 4, is sixteen zero bytes. Kind 1 is the 7
  // bytes of `header`, without the literal's terminating zero. The other half of the time it is a
  // value below 4096 in 4 bytes, least significant first, so its top two bytes are always zero.
  while (bytes.size() < size) {
    const uint32_t kind = nextRandom(state) % 4;
    if (kind == 0) {
      bytes.insert(bytes.end(), 16, 0);
    } else if (kind == 1) {
      const char header[] = "\x55\x48\x89\xe5\x48\x83\xec";
      bytes.insert(bytes.end(), header, header + 7);
    } else {
      const uint32_t value = nextRandom(state) % 4096;
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
  }
  // A record overshoots by at most 16 bytes, inside the reserve, before it is cut to `size`.
  bytes.resize(size);
  return bytes;
}

}  // namespace corpus

#endif
