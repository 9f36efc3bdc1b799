/* Local copies of the shared bit stream for the hot loops of the codecs:
   the state lives in registers during a run and goes back to the exported
   variables once at the end, exactly as the bit routines would leave it. */
#ifndef VRX_COMPRESS_BITIO_H
#define VRX_COMPRESS_BITIO_H

#include <vrx32/compress.h>

#include <cstddef>
#include <cstdint>

namespace compress {

/* Writes most significant bit first; a byte goes out once its 8 bits are in. */
struct BitWriter {
  BYTE *cursor;
  DWORD written;
  unsigned rack;
  unsigned freeBits;  // 8 at the start of a byte, down to 1

  void start(BYTE *dest) {
    cursor = dest;
    written = 0;
    rack = 0;
    freeBits = 8;
  }
  void putByte(unsigned byte) {
    *cursor++ = static_cast<BYTE>(byte);
    ++written;
  }
  void putBit(unsigned bit) {
    --freeBits;
    if (bit) rack |= 1u << freeBits;
    if (freeBits == 0) {
      putByte(rack);
      rack = 0;
      freeBits = 8;
    }
  }
  void putBits(uint64_t code, unsigned count) {
    code &= (uint64_t{1} << count) - 1;
    while (count >= freeBits) {
      count -= freeBits;
      putByte(rack | static_cast<unsigned>(code >> count));
      code &= (uint64_t{1} << count) - 1;
      rack = 0;
      freeBits = 8;
    }
    if (count) {
      freeBits -= count;
      rack |= static_cast<unsigned>(code) << freeBits;
    }
  }
  DWORD mask() const { return 1u << (freeBits - 1); }
  /* Leaves the exported state as the bit routines would. */
  void publish() const {
    VRXadrdest = cursor;
    VRXpaksize = written;
    VRXrack = rack;
    VRXmask = mask();
  }
};

/* Reads most significant bit first, taking a byte only when its first bit is
   wanted. A coder whose look-ahead runs past the last whole byte written gets
   zero bits there, as the dropped padding was, for `slackBytes` bytes; any
   other read past the end of the input marks the stream failed. */
struct BitReader {
  const BYTE *cursor;
  size_t remaining;
  size_t slack;
  unsigned rack;
  unsigned leftBits;  // unread bits of the rack; 0 means the next bit loads a byte
  bool failed;

  void start(const BYTE *source, size_t length, size_t slackBytes = 0) {
    cursor = source;
    remaining = length;
    slack = slackBytes;
    rack = 0;
    leftBits = 0;
    failed = false;
  }
  unsigned loadByte() {
    if (remaining) {
      --remaining;
      return *cursor++;
    }
    if (slack)
      --slack;
    else
      failed = true;
    return 0;
  }
  unsigned getBit() {
    if (leftBits == 0) {
      rack = loadByte();
      leftBits = 8;
    }
    --leftBits;
    return (rack >> leftBits) & 1u;
  }
  uint32_t getBits(unsigned count) {
    uint32_t value = 0;
    while (count) {
      if (leftBits == 0) {
        rack = loadByte();
        leftBits = 8;
      }
      unsigned take = count < leftBits ? count : leftBits;
      leftBits -= take;
      count -= take;
      value = (value << take) | ((rack >> leftBits) & ((1u << take) - 1));
    }
    return value;
  }
  /* The next `count` bits without taking them, from the rack and the next
       `Bytes` input bytes, which must be there: count <= leftBits + 8 * Bytes. */
  template <unsigned Bytes>
  uint32_t peekBits(unsigned count) const {
    static_assert(Bytes >= 1 && Bytes <= 3, "the rack's bits and the loaded ones fit 32 bits");
    uint32_t window = rack & ((1u << leftBits) - 1);
    for (unsigned i = 0; i < Bytes; ++i) window = window << 8 | cursor[i];
    return (window >> (leftBits + 8 * Bytes - count)) & ((1u << count) - 1);
  }
  /* Takes `count` bits just seen by peekBits, leaving the state as getBits would. */
  void skipBits(unsigned count) {
    if (count <= leftBits) {
      leftBits -= count;
      return;
    }
    const unsigned bytes = (count - leftBits + 7) / 8;
    cursor += bytes;
    remaining -= bytes;
    rack = cursor[-1];
    leftBits = leftBits + 8 * bytes - count;
  }
  DWORD mask() const { return leftBits ? 1u << (leftBits - 1) : 0x80u; }
  void publish() const {
    VRXadrsource = const_cast<BYTE *>(cursor);
    VRXrack = rack;
    VRXmask = mask();
  }
};

}  // namespace compress

#endif
