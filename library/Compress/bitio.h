/* Local copies of the shared bit stream for the hot loops of the codecs:
   the state lives in registers during a run and goes back to the exported
   variables once at the end, exactly as the bit routines would leave it. */
#ifndef VRX_COMPRESS_BITIO_H
#define VRX_COMPRESS_BITIO_H

#include <vrx32/compress.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace compress {

/* Writes most significant bit first. Bits gather in a 64-bit store and go out
   four whole bytes at a time, so that a short code rarely takes a branch the
   data decides; no byte is written before its 8 bits are in. `settle` puts
   out the remaining whole bytes and leaves the partial one in `rack`, as the
   bit routines keep it. */
struct BitWriter {
  BYTE *cursor;
  DWORD written;
  unsigned rack;
  unsigned freeBits;  // 8 at the start of a byte, down to 1
  uint64_t pending;   // the last `pendingBits` bits put, not yet written
  unsigned pendingBits;

  void start(BYTE *dest) {
    cursor = dest;
    written = 0;
    rack = 0;
    freeBits = 8;
    pending = 0;
    pendingBits = 0;
  }
  void putBits(uint64_t code, unsigned count) {
    if (count > 32) {
      putBits(code >> 32, count - 32);
      count = 32;
    }
    pending = pending << count | (code & ((uint64_t{1} << count) - 1));
    pendingBits += count;
    if (pendingBits >= 32) {
      pendingBits -= 32;
      const uint32_t word = __builtin_bswap32(static_cast<uint32_t>(pending >> pendingBits));
      std::memcpy(cursor, &word, sizeof word);
      cursor += 4;
      written += 4;
    }
  }
  void putBit(unsigned bit) { putBits(bit, 1); }
  /* `count` copies of one bit. */
  void putCopies(unsigned bit, uint32_t count) {
    const uint64_t copies = bit ? ~uint64_t{0} : 0;
    for (; count > 32; count -= 32) putBits(copies, 32);
    putBits(copies, count);
  }
  void putByte(unsigned byte) { putBits(byte, 8); }
  /* Bits put so far. */
  uint64_t bitCount() const { return uint64_t{written} * 8 + pendingBits; }
  /* Zero bits up to the next byte boundary. */
  void padToByte() { putBits(0, (8 - pendingBits % 8) % 8); }
  void settle() {
    while (pendingBits >= 8) {
      pendingBits -= 8;
      *cursor++ = static_cast<BYTE>(pending >> pendingBits);
      ++written;
    }
    freeBits = 8 - pendingBits;
    rack = static_cast<unsigned>(pending & ((1u << pendingBits) - 1)) << freeBits;
  }
  DWORD mask() const { return 1u << (freeBits - 1); }
  /* Settles and leaves the exported state as the bit routines would. */
  void publish() {
    settle();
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
