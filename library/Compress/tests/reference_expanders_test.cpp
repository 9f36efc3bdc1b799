// The LZSS, LZW15V, adaptive Huffman and arithmetic expanders against plain
// step-by-step expanders written here: a bit at a time, a real ring for LZSS,
// a dictionary walked backwards for LZW, the plain tree for Huffman, plain
// lists of counts for arithmetic coding. Sound streams,
// damaged ones and short room must give the same result, the same output
// bytes and the same bit-stream variables.
#include "codecs.h"
#include "plain_ahuff.h"
#include "plain_arith.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using corpus::Bytes;

constexpr int kFailed = -1;

// Takes a byte only when its first bit is wanted, as the bit routines do.
struct PlainBits {
  const BYTE *cursor;
  size_t left;
  size_t slack = 0;  // bytes past the end that read as zero bits before the stream fails
  DWORD rack = 0;
  DWORD mask = 0x80;
  bool failed = false;

  unsigned bit() {
    if (mask == 0x80) {
      if (left == 0) {
        if (slack > 0)
          --slack;
        else
          failed = true;  // and the reading goes on over zero bits
        rack = 0;
      } else {
        rack = *cursor++;
        --left;
      }
    }
    const unsigned value = (rack & mask) ? 1 : 0;
    mask = mask == 1 ? 0x80 : mask >> 1;
    return value;
  }
  unsigned bits(int count) {
    unsigned value = 0;
    while (count-- > 0) value = value << 1 | bit();
    return value;
  }
};

struct Outcome {
  int result;
  Bytes output;  // the whole destination buffer afterwards
  const BYTE *cursor;
  DWORD rack;
  DWORD mask;

  bool operator==(const Outcome &other) const {
    return result == other.result && output == other.output && cursor == other.cursor && rack == other.rack &&
           mask == other.mask;
  }
};

constexpr BYTE kUntouched = 0xA5;

Outcome finish(int result, Bytes output, const PlainBits &in) {
  return {result, std::move(output), in.cursor, in.rack, in.mask};
}

Outcome plainLzss(const Bytes &stream, size_t capacity) {
  Bytes out(capacity, kUntouched);
  PlainBits in{stream.data() + 1, stream.size() - 1};
  std::array<BYTE, 4096> ring{};
  size_t count = 0;
  unsigned current = 1;
  auto put = [&](BYTE byte) {
    out[count++] = byte;
    ring[current] = byte;
    current = (current + 1) % 4096;
  };
  for (;;) {
    if (in.bit()) {
      const unsigned byte = in.bits(8);
      if (in.failed || count == capacity) return finish(kFailed, out, in);
      put(static_cast<BYTE>(byte));
      continue;
    }
    const unsigned position = in.bits(12);
    if (in.failed) return finish(kFailed, out, in);
    if (position == 0) return finish(static_cast<int>(count), out, in);
    const unsigned length = in.bits(4) + 2;
    if (in.failed || capacity - count < length) return finish(kFailed, out, in);
    for (unsigned i = 0; i < length; ++i) put(ring[(position + i) % 4096]);
  }
}

Outcome plainLzw15v(const Bytes &stream, size_t capacity) {
  Bytes out(capacity, kUntouched);
  PlainBits in{stream.data() + 1, stream.size() - 1};
  struct Entry {
    unsigned prefix;
    BYTE last;
  };
  static std::array<Entry, 32768> dictionary;
  auto spell = [&](unsigned code) {
    Bytes reversed;
    for (; code >= 259; code = dictionary[code].prefix) reversed.push_back(dictionary[code].last);
    reversed.push_back(static_cast<BYTE>(code));
    return Bytes(reversed.rbegin(), reversed.rend());
  };
  size_t count = 0;
  for (;;) {
    int width = 9;
    unsigned next = 259;
    unsigned old = in.bits(width);
    if (in.failed || old > 256) return finish(kFailed, out, in);
    if (old == 256) return finish(static_cast<int>(count), out, in);
    if (count == capacity) return finish(kFailed, out, in);
    out[count++] = static_cast<BYTE>(old);
    for (;;) {
      const unsigned code = in.bits(width);
      if (in.failed) return finish(kFailed, out, in);
      if (code == 256) return finish(static_cast<int>(count), out, in);
      if (code == 258) break;
      if (code == 257) {
        if (++width > 15) return finish(kFailed, out, in);
        continue;
      }
      if (code > next || next > 32767) return finish(kFailed, out, in);
      Bytes string = spell(code == next ? old : code);
      if (code == next) string.push_back(string[0]);
      if (capacity - count < string.size()) return finish(kFailed, out, in);
      for (BYTE byte : string) out[count++] = byte;
      dictionary[next++] = Entry{old, string[0]};
      old = code;
    }
  }
}

Outcome plainAhuff(const Bytes &stream, size_t capacity) {
  Bytes out(capacity, kUntouched);
  PlainBits in{stream.data() + 1, stream.size() - 1};
  plainahuff::Tree tree;
  size_t count = 0;
  for (;;) {
    int node = plainahuff::Tree::root();
    while (!tree.isLeaf(node)) node = tree.step(node, static_cast<int>(in.bit()));
    int symbol = tree.symbolAt(node);
    if (symbol == plainahuff::kEscape) {
      symbol = static_cast<int>(in.bits(8));
      if (tree.known(symbol)) return finish(kFailed, out, in);
      tree.add(symbol);
    }
    if (in.failed) return finish(kFailed, out, in);
    if (symbol == plainahuff::kEndOfStream) return finish(static_cast<int>(count), out, in);
    if (count == capacity) return finish(kFailed, out, in);
    out[count++] = static_cast<BYTE>(symbol);
    tree.update(symbol);
  }
}

// Order-1 arithmetic coding: the code 16 bits ahead, each symbol found by a
// walk up its context's counts, then the bounds settled a bit at a time. Past
// the end of the input it reads zero bits for one byte and then fails.
Outcome plainArith1e(const Bytes &stream, size_t capacity) {
  Bytes out(capacity, kUntouched);
  PlainBits in{stream.data() + 1, stream.size() - 1, 1};
  plainarith::Model model;
  uint32_t low = 0;
  uint32_t high = 0xFFFF;
  uint32_t code = in.bits(16);
  const auto decode = [&](const plainarith::Totals &totals) {
    const uint32_t scale = totals[258];
    const uint32_t range = high - low + 1;
    const uint32_t target = ((((code - low) & 0xFFFF) + 1) * scale - 1) / range;
    if (target >= scale) return kFailed;
    int symbol = 0;
    while (totals[symbol + 1] <= target) ++symbol;
    high = (low + range * totals[symbol + 1] / scale - 1) & 0xFFFF;
    low = (low + range * totals[symbol] / scale) & 0xFFFF;
    for (;;) {
      if ((high ^ low) & 0x8000) {
        if (!((low & 0x4000) && !(high & 0x4000))) return symbol;
        code ^= 0x4000;
        low &= 0x3FFF;
        high |= 0x4000;
      }
      low = (low << 1) & 0xFFFF;
      high = ((high << 1) | 1) & 0xFFFF;
      code = ((code << 1) | in.bit()) & 0xFFFF;
    }
  };
  size_t count = 0;
  int context = 0;
  for (;;) {
    int symbol = decode(model.contexts[static_cast<size_t>(context)]);
    if (symbol == plainarith::kEscape) symbol = decode(model.contexts[plainarith::kFlat]);
    if (symbol < 0 || symbol == plainarith::kEscape || in.failed) return finish(kFailed, out, in);
    if (symbol == plainarith::kEndOfStream) return finish(static_cast<int>(count), out, in);
    if (count == capacity) return finish(kFailed, out, in);
    out[count++] = static_cast<BYTE>(symbol);
    model.update(context, symbol);
    context = symbol;
  }
}

struct Method {
  const char *name;
  Outcome (*plain)(const Bytes &, size_t);
};

const Method kMethods[] = {
    {"lzss", plainLzss}, {"lzw15v", plainLzw15v}, {"ahuff", plainAhuff}, {"arith1e", plainArith1e}};

const Codec &codecNamed(const char *name) {
  for (const Codec &codec : allCodecs())
    if (std::strcmp(codec.name, name) == 0) return codec;
  throw std::runtime_error(name);
}

Outcome bounded(const Codec &codec, const Bytes &stream, size_t capacity) {
  Bytes out(capacity, kUntouched);
  const int result =
      codec.expandBounded(stream.data(), static_cast<int>(stream.size()), out.data(), static_cast<int>(capacity));
  return {result, std::move(out), VRXadrsource, VRXrack, VRXmask};
}

// Random bytes, words, runs and their mixture: literals, short and long
// copies, self-overlapping copies and every code width.
Bytes sample(size_t size, std::mt19937 &engine) {
  Bytes bytes;
  const Bytes words = corpus::englishLike(size, engine());
  while (bytes.size() < size) {
    const size_t piece = std::min<size_t>(size - bytes.size(), 1 + engine() % 300);
    switch (engine() % 4) {
      case 0: bytes.insert(bytes.end(), piece, static_cast<BYTE>(engine())); break;
      case 1:
        for (size_t i = 0; i < piece; ++i) bytes.push_back(static_cast<BYTE>(engine()));
        break;
      case 2: bytes.insert(bytes.end(), words.begin(), words.begin() + static_cast<long>(piece)); break;
      default:
        for (size_t i = 0; i < piece; ++i) bytes.push_back(static_cast<BYTE>("ab"[engine() % 2]));
    }
  }
  return bytes;
}

// Around the ring (4096), the longest match (17), the code widths, the
// dictionary's restart after 32767 codes and the Huffman tree's rebuilds.
const size_t kSizes[] = {0, 1, 2, 3, 16, 17, 18, 255, 256, 511, 512, 4095, 4096, 4097, 4113, 8192, 8209, 70000, 150000};

TEST(ExpandersAgreeWithPlainOnes, SoundStreamsShortRoomAndDamage) {
  std::mt19937 engine(2024);
  for (const Method &method : kMethods) {
    const Codec &codec = codecNamed(method.name);
    for (size_t size : kSizes) {
      SCOPED_TRACE(std::string(method.name) + " of " + std::to_string(size) + " bytes");
      const Bytes input = sample(size, engine);
      const Bytes stream = compressWith(codec, input);

      const Outcome expected = method.plain(stream, size);
      ASSERT_EQ(expected.result, static_cast<int>(size));
      EXPECT_TRUE(bounded(codec, stream, size) == expected);
      // The exported expander has no end to stop at: it may read the byte of
      // closing zero bits that the compressor did not count, so it gets one.
      Bytes whole = stream;
      whole.push_back(0);
      const Outcome wholeExpected = method.plain(whole, size);
      Bytes out(size + 1, kUntouched);
      EXPECT_EQ(codec.expand(whole.data(), out.data(), 0), static_cast<int>(size));
      EXPECT_TRUE(Bytes(out.begin(), out.end() - 1) == input && out.back() == kUntouched);
      EXPECT_EQ(VRXadrsource, wholeExpected.cursor);
      EXPECT_EQ(VRXrack, wholeExpected.rack);
      EXPECT_EQ(VRXmask, wholeExpected.mask);

      if (size > 0) {
        EXPECT_TRUE(bounded(codec, stream, size - 1) == method.plain(stream, size - 1));
      }
      for (int trial = 0; trial < 4; ++trial) {
        Bytes damaged = stream;
        const size_t at = 1 + engine() % (damaged.size() - 1);
        damaged[at] ^= static_cast<BYTE>(1u << (engine() % 8));
        EXPECT_TRUE(bounded(codec, damaged, size + 64) == method.plain(damaged, size + 64)) << "bit flip at " << at;
        const Bytes cut(stream.begin(), stream.begin() + static_cast<long>(1 + engine() % (stream.size() - 1)));
        EXPECT_TRUE(bounded(codec, cut, size) == method.plain(cut, size)) << "cut to " << cut.size();
      }
    }
  }
}

}  // namespace
