/* The copy at the heart of the LZ expanders: bytes that repeat earlier
   output. */
#ifndef VRX_COMPRESS_REPEAT_H
#define VRX_COMPRESS_REPEAT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace compress {

inline void copyEight(unsigned char *to, const unsigned char *from) {
  uint64_t bytes;
  std::memcpy(&bytes, from, 8);
  std::memcpy(to, &bytes, 8);
}

inline void copySixteen(unsigned char *to, const unsigned char *from) {
  unsigned char bytes[16];
  std::memcpy(bytes, from, 16);
  std::memcpy(to, bytes, 16);
}

/* Copies 4 to 8 bytes as two overlapping words, the sources read before
   anything is written. */
inline void copyFourToEight(unsigned char *to, const unsigned char *from, size_t length) {
  uint32_t head;
  uint32_t tail;
  std::memcpy(&head, from, 4);
  std::memcpy(&tail, from + length - 4, 4);
  std::memcpy(to, &head, 4);
  std::memcpy(to + length - 4, &tail, 4);
}

/* Writes `length` bytes at `to`, each equal to the byte `distance` before it,
   so a distance shorter than the length repeats a pattern, as a byte-by-byte
   copy would. Eight bytes at a time where the distance allows; never writes
   past to + length. */
inline void repeatBytes(unsigned char *to, size_t distance, size_t length) {
  const unsigned char *from = to - distance;
  if (distance >= 8 && length >= 8) {
    size_t done = 0;
    for (; done + 8 <= length; done += 8) copyEight(to + done, from + done);
    // The last eight again: their sources were all written by now.
    if (done < length) copyEight(to + length - 8, from + length - 8);
    return;
  }
  if (distance >= length && length >= 4) {
    copyFourToEight(to, from, length);
    return;
  }
  for (size_t i = 0; i < length; ++i) to[i] = from[i];
}

}  // namespace compress

#endif
