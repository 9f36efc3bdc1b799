/* LZW with codes of 9 to 15 bits.

   Stream: 'h', then codes most significant bit first in the current width:
   0-255 a byte, 256 end, 257 widen the codes by one bit, 258 start a fresh
   dictionary, 259 up new strings. It ends with the last string code and two
   end codes, the second only pushing the first out of the bit buffer. */
#include "bitio.h"
#include "bounded.h"
#include "parked.h"
#include "repeat.h"

#include <vrx32/report.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTableSize = 35023;  // prime, so the probe step walks every slot
constexpr int kStartWidth = 9;
constexpr int kMaxWidth = 15;
constexpr int kMaxCode = (1 << kMaxWidth) - 1;
constexpr unsigned kEndOfStream = 256;
constexpr unsigned kBumpCode = 257;
constexpr unsigned kFlushCode = 258;
constexpr int kFirstCode = 259;
constexpr int kUnused = -1;
constexpr BYTE kSignature = 0x68;

/* A string is its parent's string and one more character: key = parent << 8 | character. */
struct Entry {
  int code;
  uint32_t key;
};

uint32_t keyOf(int parent, unsigned character) { return static_cast<uint32_t>(parent) << 8 | character; }

/* The dictionary's slots and a list of the slots in use. Each thread keeps
   one between calls, handed back with every slot free: clearing only the
   slots a call filled keeps a short input from paying for all 35023. */
struct Slots {
  Entry table[kTableSize];
  int filled[kMaxCode + 1];
};

class Dictionary {
 public:
  /* Failing to get the slots ends the application through the fatal path. */
  Dictionary() : slots_(compress::Parked<Slots>::take()) {
    if (slots_ == nullptr) {
      slots_ = static_cast<Slots *>(std::malloc(sizeof(Slots)));
      if (slots_ == nullptr)
        VRXErrorex("Compress/Lzw15v", 116, "Init_lzw15v", "Alloc memory ERROR :not enough memory",
                   static_cast<int>(GetLastError()));
      for (Entry &entry : slots_->table) entry.code = kUnused;
    }
  }
  ~Dictionary() {
    clear();
    compress::Parked<Slots>::park(slots_);
  }
  Dictionary(const Dictionary &) = delete;
  Dictionary &operator=(const Dictionary &) = delete;

  /* The slot of (parent, character): where it is, or the free slot where it would go. */
  Entry &find(int parent, unsigned character) {
    int index = static_cast<int>(character << 7) ^ parent;
    const int step = index == 0 ? 1 : kTableSize - index;
    const uint32_t key = keyOf(parent, character);
    for (;;) {
      Entry &entry = slots_->table[index];
      if (entry.code == kUnused || entry.key == key) return entry;
      index -= step;
      if (index < 0) index += kTableSize;
    }
  }
  void fill(Entry &slot, int code, uint32_t key) {
    slot = Entry{code, key};
    slots_->filled[filledCount_++] = static_cast<int>(&slot - slots_->table);
  }
  void clear() {
    for (int i = 0; i < filledCount_; ++i) slots_->table[slots_->filled[i]].code = kUnused;
    filledCount_ = 0;
  }

 private:
  Slots *slots_;
  int filledCount_ = 0;
};

struct Codes {
  int next = kFirstCode;
  unsigned width = kStartWidth;
  int nextBump = (1 << kStartWidth) - 1;
};

}  // namespace

int VRXCompress_lzw15v(const BYTE *source, BYTE *dest, int len) {
  Dictionary dictionary;
  Codes codes;
  compress::BitWriter out;
  out.start(dest);
  out.putByte(kSignature);

  int stringCode = len > 0 ? source[0] : static_cast<int>(kEndOfStream);
  for (int i = 1; i < len; ++i) {
    const unsigned character = source[i];
    Entry &entry = dictionary.find(stringCode, character);
    if (entry.code != kUnused) {
      stringCode = entry.code;
      continue;
    }
    dictionary.fill(entry, codes.next++, keyOf(stringCode, character));
    out.putBits(static_cast<unsigned>(stringCode), codes.width);
    stringCode = static_cast<int>(character);
    if (codes.next > kMaxCode) {
      out.putBits(kFlushCode, codes.width);
      dictionary.clear();
      codes = Codes{};
    } else if (codes.next > codes.nextBump) {
      out.putBits(kBumpCode, codes.width);
      ++codes.width;
      codes.nextBump = codes.nextBump * 2 + 1;
    }
  }
  out.putBits(static_cast<unsigned>(stringCode), codes.width);
  out.putBits(kEndOfStream, codes.width);
  out.putBits(kEndOfStream, codes.width);
  out.publish();
  return static_cast<int>(out.written);
}

namespace {

/* The expander needs no dictionary search: each string it defines is the
   previous string and the first byte of the next, which lie together in the
   output already, so a code stands for a place and a length there. */
struct Expansion {
  size_t starts[kMaxCode + 1];
  uint32_t lengths[kMaxCode + 1];
};

struct Alphabet {
  BYTE bytes[256];
  constexpr Alphabet() : bytes() {
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<BYTE>(i);
  }
};
constexpr Alphabet kAlphabet;

/* A code of the current width. A code always takes one more byte than the
   rack holds and sometimes two; the second load falls back on the first when
   it is not wanted, so a stream whose length is not known is not read past
   its last code. */
inline unsigned readCode(compress::BitReader &in, unsigned width) {
  if (in.remaining < 2) return in.getBits(width);
  const unsigned twoBytes = width > in.leftBits + 8 ? 1 : 0;
  const uint32_t window =
      (in.rack & ((1u << in.leftBits) - 1)) << 16 | uint32_t{in.cursor[0]} << 8 | in.cursor[twoBytes];
  const unsigned code = (window >> (in.leftBits + 16 - width)) & ((1u << width) - 1);
  const unsigned taken = 1 + twoBytes;
  in.cursor += taken;
  in.remaining -= taken;
  in.rack = in.cursor[-1];
  in.leftBits = in.leftBits + 8 * taken - width;
  return code;
}

/* Strings do not overlap their sources; most are short, and a copy of exactly
   their length keeps every byte past the output untouched. */
inline void copyString(BYTE *to, const BYTE *from, size_t length) {
  if (length <= 3) {
    to[0] = from[0];
    to[length / 2] = from[length / 2];
    to[length - 1] = from[length - 1];
  } else if (length <= 8) {
    compress::copyFourToEight(to, from, length);
  } else if (length <= 16) {
    compress::copyEight(to, from);
    compress::copyEight(to + length - 8, from + length - 8);
  } else if (length <= 32) {
    compress::copySixteen(to, from);
    compress::copySixteen(to + length - 16, from + length - 16);
  } else {
    std::memcpy(to, from, length);
  }
}

int expand(const BYTE *source, size_t sourceLength, BYTE *dest, size_t capacity) {
  if (sourceLength == 0 || source[0] != kSignature) return -1;
  static Expansion strings;
  for (unsigned code = 0; code < kFirstCode; ++code) strings.lengths[code] = 1;
  compress::BitReader in;
  in.start(source + 1, sourceLength - 1);
  size_t count = 0;
  int result = -1;
  for (bool more = true; more;) {
    unsigned width = kStartWidth;
    unsigned nextCode = kFirstCode;
    unsigned oldCode = readCode(in, width);
    if (in.failed || oldCode > kEndOfStream) break;
    if (oldCode == kEndOfStream) {
      result = static_cast<int>(count);
      break;
    }
    if (count == capacity) break;
    size_t oldStart = count;
    dest[count++] = static_cast<BYTE>(oldCode);
    for (;;) {
      const unsigned newCode = readCode(in, width);
      if (in.failed) {
        more = false;
        break;
      }
      if (newCode == kEndOfStream) {
        result = static_cast<int>(count);
        more = false;
        break;
      }
      if (newCode == kFlushCode) break;
      if (newCode == kBumpCode) {
        if (++width > kMaxWidth) {
          more = false;
          break;
        }
        continue;
      }
      // A code may be one step ahead of its definition; anything further is damage.
      if (newCode > nextCode || nextCode > kMaxCode) {
        more = false;
        break;
      }
      // The code one ahead is the previous string and its own first byte.
      const bool ahead = newCode == nextCode;
      const unsigned spelled = ahead ? oldCode : newCode;
      const uint32_t spelledLength = strings.lengths[spelled];
      const uint32_t length = spelledLength + (ahead ? 1 : 0);
      if (capacity - count < length) {
        more = false;
        break;
      }
      const BYTE *from = spelled < kEndOfStream ? &kAlphabet.bytes[spelled] : dest + strings.starts[spelled];
      copyString(dest + count, from, spelledLength);
      if (ahead) dest[count + spelledLength] = dest[count];
      strings.starts[nextCode] = oldStart;
      strings.lengths[nextCode] = strings.lengths[oldCode] + 1;
      ++nextCode;
      oldStart = count;
      oldCode = newCode;
      count += length;
    }
  }
  in.publish();
  return result;
}

}  // namespace

int compress::expandLzw15v(const BYTE *source, int sourceLength, BYTE *dest, int destCapacity) {
  if (sourceLength < 0 || destCapacity < 0) return -1;
  return expand(source, static_cast<size_t>(sourceLength), dest, static_cast<size_t>(destCapacity));
}

int VRXExpand_lzw15v(const BYTE *source, BYTE *dest) { return expand(source, SIZE_MAX, dest, SIZE_MAX); }
