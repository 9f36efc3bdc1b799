// The compressors against plain ones written here, one step at a time with
// the simplest structures that give the same choices: the coded bytes must be
// the same for every input, whatever shortcuts the library takes.
#include "codecs.h"
#include "plain_ahuff.h"
#include "plain_arith.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using corpus::Bytes;

// Most significant bit first; the partial last byte is kept apart.
struct PlainWriter {
  Bytes bytes;
  // `rack` gathers bits until `used` reaches 8. Bits of a partial byte stay in `rack` and never
  // reach `bytes`, so each coder below pads or drops them itself.
  unsigned rack = 0;
  int used = 0;

  void bit(unsigned value) {
    rack = rack << 1 | (value & 1);
    if (++used == 8) {
      bytes.push_back(static_cast<BYTE>(rack));
      rack = 0;
      used = 0;
    }
  }
  // Writes the low `count` bits of `value`, highest first. For example, bits(5, 3) writes 1, 0, 1.
  void bits(uint64_t value, int count) {
    while (count-- > 0) bit(static_cast<unsigned>(value >> count));
  }
};

// LZSS: a binary search tree of the window's strings, one byte compared at a
// time, with the tree's handling of node 0 kept as it is.
Bytes plainLzss(const Bytes &input) {
  // A 4096-byte window and a look-ahead of 17 give matches of 2 to 17 bytes. A position fits in 12
  // bits and a length minus 2 fits in 4. Slot 4096 is a root whose `larger` link holds the tree.
  constexpr int kWindow = 4096;
  constexpr int kLookAhead = 17;
  constexpr int kRoot = kWindow;
  struct Node {
    int parent, smaller, larger;
  };
  // The arrays are static but are refilled on every call, so calls don't affect each other. The
  // window's 17 extra bytes copy its first slots (see `store`), so comparisons that run past slot
  // 4095 read the wrapped bytes.
  static std::array<BYTE, kWindow + kLookAhead> window;
  static std::array<Node, kWindow + 1> tree;
  window.fill(0);
  // Node 0 stands for no node. A parent of 0 marks a position as not in the tree, which is why
  // `remove` skips it and `insert` never adds position 0.
  tree.fill(Node{0, 0, 0});
  auto store = [&](int at, BYTE byte) {
    window[at] = byte;
    if (at < kLookAhead) window[at + kWindow] = byte;
  };
  // Unlinks `old`, which has at most one child, by hanging `replacement` (that child, or 0) where
  // `old` hung under its parent.
  auto contract = [&](int old, int replacement) {
    const int parent = tree[old].parent;
    tree[replacement].parent = parent;
    (tree[parent].larger == old ? tree[parent].larger : tree[parent].smaller) = replacement;
    tree[old].parent = 0;
  };
  // Puts `replacement` in `old`'s exact place, taking over its parent link and both children, and
  // points those children back at it.
  auto replace = [&](int old, int replacement) {
    const int parent = tree[old].parent;
    (tree[parent].smaller == old ? tree[parent].smaller : tree[parent].larger) = replacement;
    tree[replacement] = tree[old];
    tree[tree[replacement].smaller].parent = replacement;
    tree[tree[replacement].larger].parent = replacement;
    tree[old].parent = 0;
  };
  // std::function allows the recursion. A node with two children gives way to its in-order
  // predecessor, the rightmost node of its smaller subtree. That node has no larger child, so
  // removing it first only contracts it.
  std::function<void(int)> remove = [&](int p) {
    if (tree[p].parent == 0) return;
    if (tree[p].larger == 0) {
      contract(p, tree[p].smaller);
    } else if (tree[p].smaller == 0) {
      contract(p, tree[p].larger);
    } else {
      int next = tree[p].smaller;
      while (tree[next].larger != 0) next = tree[next].larger;
      remove(next);
      replace(p, next);
    }
  };
  // Each step compares up to 17 bytes against a tree node. Because ties use >=, the last node on
  // the path with the best length gives the position. A full 17-byte match puts `p` in place of
  // the older equal string, so only the newest copy stays in the tree.
  auto insert = [&](int p, int &matchPosition) {
    if (p == 0) return 0;
    int test = tree[kRoot].larger;
    int best = 0;
    for (;;) {
      int i = 0;
      while (i < kLookAhead && window[p + i] == window[test + i]) ++i;
      if (i >= best) {
        best = i;
        matchPosition = test;
      }
      if (i == kLookAhead) {
        replace(test, p);
        return best;
      }
      int &child = window[p + i] > window[test + i] ? tree[test].larger : tree[test].smaller;
      if (child == 0) {
        child = p;
        tree[p] = Node{test, 0, 0};
        return best;
      }
      test = child;
    }
  };

  PlainWriter out;
  // The signature byte 'f' is 0x66, as in the codec table.
  out.bits('f', 8);
  const int len = static_cast<int>(input.size());
  // Positions start at 1 because a match position of 0 is the end token written below.
  int current = 1, lookAhead = 0, next = 0;
  while (lookAhead < kLookAhead && next < len) store(current + lookAhead++, input[next++]);
  tree[kRoot].larger = current;
  tree[current] = Node{kRoot, 0, 0};
  int matchLength = 0, matchPosition = 0;
  while (lookAhead > 0) {
    matchLength = std::min(matchLength, lookAhead);
    int replaceCount = 1;
    // A match of 0 or 1 is sent as a literal: a 1 flag and 8 bits. A longer match is a 0 flag, a
    // 12-bit position and a 4-bit length minus 2. For example, position 5 with length 3 gives 0,
    // 000000000101, 0001.
    if (matchLength <= 1) {
      out.bits(0x100 | window[current], 9);
    } else {
      out.bits(static_cast<unsigned>(matchPosition) << 4 | (matchLength - 2), 17);
      replaceCount = matchLength;
    }
    // For each byte consumed, the string at `current`+17 is about to be overwritten, so it leaves
    // the tree before the new byte is stored. When the input runs out, the look-ahead shrinks
    // instead. Each insert also finds the match for the next token.
    for (int i = 0; i < replaceCount; ++i) {
      const int incoming = (current + kLookAhead) % kWindow;
      remove(incoming);
      if (next < len)
        store(incoming, input[next++]);
      else
        --lookAhead;
      current = (current + 1) % kWindow;
      if (lookAhead > 0) matchLength = insert(current, matchPosition);
    }
  }
  // The 13 zero bits are a 0 flag and position 0, which ends the stream. The 24 zero bits that
  // follow push those bits into whole bytes, and the partial byte is dropped. For empty input that
  // is 37 bits, of which 32 are written.
  out.bits(0, 13);
  out.bits(0, 24);
  return out.bytes;
}

// LZARI's adaptive model, walked one rank at a time.
struct PlainLzariModel {
  // There are 314 symbols: the 256 bytes plus match lengths 3 to 60, sent as symbol 253 + length.
  // Ranks run from 1 to 314. The width of rank r is cumulative[r-1] - cumulative[r], and
  // cumulative[0] is the total.
  static constexpr int kSymbols = 314;
  int charToRank[kSymbols];
  int rankToChar[kSymbols + 1];
  uint32_t frequency[kSymbols + 1];
  uint32_t cumulative[kSymbols + 1];

  PlainLzariModel() {
    // frequency[0] is 0, while every real frequency stays at least 1 even after halving, since
    // (f+1)>>1 is at least 1. So the walk down the ranks in `update` stops at rank 1.
    frequency[0] = 0;
    cumulative[kSymbols] = 0;
    for (int rank = kSymbols; rank >= 1; --rank) {
      charToRank[rank - 1] = rank;
      rankToChar[rank] = rank - 1;
      frequency[rank] = 1;
      cumulative[rank - 1] = cumulative[rank] + 1;
    }
  }
  // Once the total reaches 32767, every frequency is halved, rounding up, and the sums are
  // rebuilt. Then the symbol swaps with the lowest rank of equal frequency before that frequency
  // grows, so frequencies never increase with rank. For example, with frequencies 5,4,4, updating
  // rank 3 swaps ranks 2 and 3 and gives 5,5,4.
  void update(int rank) {
    if (cumulative[0] >= 32767) {
      uint32_t sum = 0;
      for (int i = kSymbols; i > 0; --i) {
        cumulative[i] = sum;
        sum += (frequency[i] = (frequency[i] + 1) >> 1);
      }
      cumulative[0] = sum;
    }
    int i = rank;
    while (frequency[i] == frequency[i - 1]) --i;
    if (i < rank) {
      std::swap(rankToChar[i], rankToChar[rank]);
      charToRank[rankToChar[i]] = i;
      charToRank[rankToChar[rank]] = rank;
    }
    ++frequency[i];
    while (--i >= 0) ++cumulative[i];
  }
};

struct PlainLzariPositions {
  uint32_t cumulative[4097];
  PlainLzariPositions() {
    cumulative[4096] = 0;
    // The position table is fixed and never updated. Index i gets weight 10000/(i+200), so index 0
    // gets 49 and index 4095 gets 2: nearer matches cost fewer bits.
    for (uint32_t i = 4096; i >= 1; --i) cumulative[i - 1] = cumulative[i] + 10000 / (i + 200);
  }
};

// These are the quarter points of the 17-bit coding interval.
constexpr uint32_t kQ1 = 0x8000, kQ2 = 0x10000, kQ3 = 0x18000, kQ4 = 0x20000;

// LZARI: binary search trees per first byte over a ring that starts as
// blanks; tokens coded a bit at a time.
Bytes plainLzari(const Bytes &input) {
  // kNone (4096) is the null link. Matches of 3 or more bytes are coded, up to 60. Coding starts
  // at slot 4036, after the blank-filled part of the ring.
  constexpr int kRing = 4096, kLongest = 60, kThreshold = 2, kNone = kRing, kStart = kRing - kLongest;
  static std::array<BYTE, kRing + kLongest - 1> ring;
  // `right` has 256 extra slots past 4096. Slot 4097 + c is the root of the tree for strings whose
  // first byte is c.
  static std::array<int, kRing + 1> left, parent;
  static std::array<int, kRing + 257> right;
  ring.fill(0);
  std::fill(ring.begin(), ring.begin() + kStart, ' ');
  std::fill(right.begin() + kRing + 1, right.end(), kNone);
  std::fill(parent.begin(), parent.begin() + kRing, kNone);
  int matchLength = 0, matchDistance = 0;
  // The search starts at the root for the first byte, so comparisons begin at the second byte.
  // Among equal lengths the nearest distance wins. A full 60-byte match replaces the old node with
  // `r` and ends the walk.
  auto insert = [&](int r) {
    int p = kRing + 1 + ring[r];
    int comparison = 1;
    right[r] = left[r] = kNone;
    matchLength = 0;
    for (;;) {
      int &link = comparison >= 0 ? right[p] : left[p];
      if (link == kNone) {
        link = r;
        parent[r] = p;
        return;
      }
      p = link;
      int i = 1;
      while (i < kLongest && ring[r + i] == ring[p + i]) ++i;
      comparison = i < kLongest ? ring[r + i] - ring[p + i] : 0;
      if (i > kThreshold) {
        // The distance wraps around the ring. For example, r = 5 and p = 4090 give a distance of
        // 11.
        const int distance = (r - p) & (kRing - 1);
        if (i > matchLength) {
          matchDistance = distance;
          if ((matchLength = i) >= kLongest) break;
        } else if (i == matchLength && distance < matchDistance) {
          matchDistance = distance;
        }
      }
    }
    parent[r] = parent[p];
    left[r] = left[p];
    right[r] = right[p];
    parent[left[p]] = r;
    parent[right[p]] = r;
    (right[parent[p]] == p ? right[parent[p]] : left[parent[p]]) = r;
    parent[p] = kNone;
  };
  // Deletion keeps the tree ordered. A node with two children is replaced by its in-order
  // predecessor `q`, and `q`'s own left subtree moves up to where `q` was, unless `q` was the
  // direct left child.
  auto remove = [&](int p) {
    if (parent[p] == kNone) return;
    int q;
    if (right[p] == kNone) {
      q = left[p];
    } else if (left[p] == kNone) {
      q = right[p];
    } else {
      q = left[p];
      if (right[q] != kNone) {
        while (right[q] != kNone) q = right[q];
        right[parent[q]] = left[q];
        parent[left[q]] = parent[q];
        left[q] = left[p];
        parent[left[p]] = q;
      }
      right[q] = right[p];
      parent[right[p]] = q;
    }
    parent[q] = parent[p];
    (right[parent[p]] == p ? right[parent[p]] : left[parent[p]]) = q;
    parent[p] = kNone;
  };

  PlainWriter out;
  out.bits('n', 8);
  const int len = static_cast<int>(input.size());
  // Empty input codes to the signature byte alone.
  if (len == 0) return out.bytes;
  PlainLzariModel model;
  static const PlainLzariPositions positions;
  uint32_t low = 0, high = kQ4, pending = 0;
  auto putWithPending = [&](unsigned bit) {
    out.bit(bit);
    for (; pending > 0; --pending) out.bit(!bit);
  };
  // Narrows the interval to the symbol's share of `total`; `upper` comes from the lower rank
  // because sums fall as rank rises. The 64-bit product keeps range times count from overflowing.
  // A settled top bit is sent, and a straddle of the middle half becomes a pending bit.
  auto encode = [&](uint32_t upper, uint32_t lower, uint32_t total) {
    const uint64_t range = high - low;
    high = low + static_cast<uint32_t>(range * upper / total);
    low += static_cast<uint32_t>(range * lower / total);
    for (;;) {
      if (high <= kQ2) {
        putWithPending(0);
      } else if (low >= kQ2) {
        putWithPending(1);
        low -= kQ2;
        high -= kQ2;
      } else if (low >= kQ1 && high <= kQ3) {
        ++pending;
        low -= kQ1;
        high -= kQ1;
      } else {
        return;
      }
      low *= 2;
      high *= 2;
    }
  };
  auto encodeCharacter = [&](int character) {
    const int rank = model.charToRank[character];
    encode(model.cumulative[rank - 1], model.cumulative[rank], model.cumulative[0]);
    model.update(rank);
  };

  int next = 0, lookAhead = 0;
  while (lookAhead < kLongest && next < len) ring[kStart + lookAhead++] = input[next++];
  // All 60 strings ending before the start position go into the trees. That lets the first tokens
  // match the prefilled blanks, as the run-of-blanks test expects.
  for (int i = 1; i <= kLongest; ++i) insert(kStart - i);
  insert(kStart);
  int s = 0, r = kStart;
  do {
    matchLength = std::min(matchLength, lookAhead);
    if (matchLength <= kThreshold) {
      matchLength = 1;
      encodeCharacter(ring[r]);
    } else {
      // For example, a match length of 3 becomes symbol 256.
      encodeCharacter(255 - kThreshold + matchLength);
      const int position = matchDistance - 1;
      encode(positions.cumulative[position], positions.cumulative[position + 1], positions.cumulative[0]);
    }
    const int counted = matchLength;
    for (int i = 0; i < counted; ++i) {
      remove(s);
      if (next < len) {
        ring[s] = input[next++];
        // The ring's first 59 slots are copied past its end so matches can be compared without
        // wrapping.
        if (s < kLongest - 1) ring[s + kRing] = ring[s];
      } else {
        --lookAhead;
      }
      s = (s + 1) & (kRing - 1);
      r = (r + 1) & (kRing - 1);
      if (lookAhead > 0) insert(r);
    }
  } while (lookAhead > 0);
  // One extra pending bit makes two bits settle which quarter `low` lies in. The 7 zero bits then
  // push them into a whole byte.
  ++pending;
  putWithPending(low < kQ1 ? 0 : 1);
  out.bits(0, 7);
  return out.bytes;
}

// The LZARI expander as the stream describes it: a bit at a time, each
// symbol found by a walk down the counts. Past the end of the input it reads
// zero bits for two bytes and then fails.
struct Expansion {
  int result;
  Bytes output;
  bool operator==(const Expansion &other) const { return result == other.result && output == other.output; }
};

Expansion plainLzariExpand(const Bytes &stream, int len) {
  // The result starts at -1. The output is filled with 0xA5, and so is the library's, so bytes
  // left unwritten also compare equal.
  Expansion expansion{-1, Bytes(static_cast<size_t>(len), 0xA5)};
  if (stream.empty() || stream[0] != 'n') return expansion;
  size_t at = 1, bitsLeft = 0, slack = 2;
  unsigned rack = 0;
  bool failed = false;
  // Past the stream's end, the first two bytes read as zeros. Reading a third sets `failed`, which
  // still yields zero bits and stops the loop after the current symbol.
  auto bit = [&]() -> unsigned {
    if (bitsLeft == 0) {
      if (at < stream.size()) {
        rack = stream[at++];
      } else {
        rack = 0;
        if (slack > 0)
          --slack;
        else
          failed = true;
      }
      bitsLeft = 8;
    }
    return rack >> --bitsLeft & 1;
  };
  // The signature is checked before the length, so an empty or foreign stream gives -1 even when
  // `len` is 0.
  if (len <= 0) return {0, {}};
  PlainLzariModel model;
  static const PlainLzariPositions positions;
  std::array<BYTE, 4096> ring;
  ring.fill(0);
  std::fill(ring.begin(), ring.end() - 60, ' ');
  uint32_t low = 0, high = kQ4, value = 0;
  for (int i = 0; i < 17; ++i) value = 2 * value + bit();
  // Finds the rank whose range holds the scaled value, walking k up while the sums stay above it.
  // It then narrows and renormalises as `encode` does. For the position table, k is the distance
  // itself, index + 1.
  auto decode = [&](const uint32_t *cumulative, int last) {
    const uint32_t total = cumulative[0];
    const uint64_t range = high - low;
    const auto x = static_cast<uint32_t>((uint64_t{value - low + 1} * total - 1) / range);
    int k = 1;
    while (k < last && cumulative[k] > x) ++k;
    high = low + static_cast<uint32_t>(range * cumulative[k - 1] / total);
    low += static_cast<uint32_t>(range * cumulative[k] / total);
    for (;;) {
      if (low >= kQ2) {
        value -= kQ2, low -= kQ2, high -= kQ2;
      } else if (low >= kQ1 && high <= kQ3) {
        value -= kQ1, low -= kQ1, high -= kQ1;
      } else if (high > kQ2) {
        return k;
      }
      low *= 2;
      high *= 2;
      value = 2 * value + bit();
    }
  };
  int r = 4096 - 60, count = 0;
  while (count < len && !failed) {
    const int rank = decode(model.cumulative, PlainLzariModel::kSymbols);
    const int character = model.rankToChar[rank];
    model.update(rank);
    if (character < 256) {
      expansion.output[static_cast<size_t>(count++)] = ring[static_cast<size_t>(r)] = static_cast<BYTE>(character);
      r = (r + 1) & 4095;
      continue;
    }
    const int from = r - decode(positions.cumulative, 4096);
    // A symbol of 256 gives a length of 3. The length is clamped so a copy never runs past `len`.
    const int length = std::min(character - 253, len - count);
    for (int k = 0; k < length; ++k) {
      const BYTE byte = ring[static_cast<size_t>((from + k) & 4095)];
      expansion.output[static_cast<size_t>(count++)] = ring[static_cast<size_t>(r)] = byte;
      r = (r + 1) & 4095;
    }
  }
  // The result on success is 0, not a byte count, which matches `zeroResult` in the codec table.
  expansion.result = failed ? -1 : 0;
  return expansion;
}

// Adaptive Huffman: each byte's code (an unknown byte's escape and its 8
// bits), then six end codes; the partial last byte is dropped unless the
// first end code ends in it.
Bytes plainAhuff(const Bytes &input) {
  plainahuff::Tree tree;
  PlainWriter out;
  // An unknown byte's code is the escape's code, followed by the byte's 8 bits. The byte then gets
  // a leaf of weight 0, which `update` raises.
  const auto put = [&](int symbol) {
    for (int bit : tree.code(symbol)) out.bit(static_cast<unsigned>(bit));
    if (tree.known(symbol)) return;
    out.bits(static_cast<uint64_t>(symbol), 8);
    tree.add(symbol);
  };
  for (BYTE byte : input) {
    put(byte);
    tree.update(byte);
  }
  put(plainahuff::kEndOfStream);
  const size_t firstEndBits = out.bytes.size() * 8 + static_cast<size_t>(out.used);
  for (int repeat = 1; repeat < 6; ++repeat) put(plainahuff::kEndOfStream);
  // Padding happens only when the first end code's last bit lies in the partial byte. For empty
  // input, six 1-bit end codes are all partial, so they are padded into one zero byte.
  if (out.bytes.size() * 8 < firstEndBits)
    while (out.used != 0) out.bit(0);
  Bytes packed{'d'};
  packed.insert(packed.end(), out.bytes.begin(), out.bytes.end());
  return packed;
}

// Order-1 arithmetic coding: each symbol narrows 16-bit bounds, and every
// bit that settles goes out one at a time, held-back underflow bits after the
// first; the partial last byte of the 16 closing zero bits is dropped.
Bytes plainArith1e(const Bytes &input) {
  plainarith::Model model;
  PlainWriter out;
  uint32_t low = 0;
  uint32_t high = 0xFFFF;
  uint32_t underflow = 0;
  const auto encode = [&](uint32_t lo, uint32_t hi, uint32_t scale) {
    // The bounds are inclusive, so the range counts from 1 to 65536. Range times a count below
    // 16383 fits in 32 bits.
    const uint32_t range = high - low + 1;
    high = (low + range * hi / scale - 1) & 0xFFFF;
    low = (low + range * lo / scale) & 0xFFFF;
    for (;;) {
      // Equal top bits are settled and sent with any held-back bits. When `low` is 01… and `high`
      // is 10…, the second bit is dropped and an underflow bit is held back.
      if (((high ^ low) & 0x8000) == 0) {
        const unsigned bit = high >> 15;
        out.bit(bit);
        for (; underflow > 0; --underflow) out.bit(!bit);
      } else if ((low & 0x4000) && !(high & 0x4000)) {
        ++underflow;
        low &= 0x3FFF;
        high |= 0x4000;
      } else {
        return;
      }
      low = (low << 1) & 0xFFFF;
      high = ((high << 1) | 1) & 0xFFFF;
    }
  };
  // A symbol with zero width in its context is sent as the escape, then as itself in the flat
  // table, where every symbol has width 1. The end symbol starts at zero width, so it escapes from
  // context 0 at first.
  const auto put = [&](int context, int symbol) {
    const plainarith::Totals &totals = model.contexts[static_cast<size_t>(context)];
    if (totals[symbol] != totals[symbol + 1]) {
      encode(totals[symbol], totals[symbol + 1], totals[258]);
      return;
    }
    encode(totals[plainarith::kEscape], totals[plainarith::kEscape + 1], totals[258]);
    const plainarith::Totals &flat = model.contexts[plainarith::kFlat];
    encode(flat[symbol], flat[symbol + 1], flat[258]);
  };
  // The context is 0 for the first byte and the previous byte after that.
  int context = 0;
  for (BYTE byte : input) {
    put(context, byte);
    model.update(context, byte);
    context = byte;
  }
  put(context, plainarith::kEndOfStream);
  // The flush sends `low`'s second-highest bit, then underflow plus one opposite bits. The 16 zero
  // bits after it push these into whole bytes.
  const unsigned bit = (low >> 14) & 1;
  out.bit(bit);
  for (uint32_t i = 0; i <= underflow; ++i) out.bit(!bit);
  out.bits(0, 16);
  Bytes packed{plainarith::kSignature};
  packed.insert(packed.end(), out.bytes.begin(), out.bytes.end());
  return packed;
}

struct Method {
  const char *name;
  Bytes (*plain)(const Bytes &);
};

// Each name must match a codec in allCodecs, or codecNamed throws std::runtime_error carrying that
// name.
const Method kMethods[] = {
    {"lzss", plainLzss}, {"lzari", plainLzari}, {"ahuff", plainAhuff}, {"arith1e", plainArith1e}};

const Codec &codecNamed(const char *name) {
  for (const Codec &codec : allCodecs())
    if (std::strcmp(codec.name, name) == 0) return codec;
  throw std::runtime_error(name);
}

struct Kind {
  const char *name;
  Bytes (*make)(size_t size, uint32_t seed);
};

// Words of several lengths with spelling slips, so that matches of every
// length meet, and equal strings keep replacing each other in the trees.
Bytes wordsWithSlips(size_t size, uint32_t seed) {
  Bytes bytes = corpus::englishLike(size, seed);
  std::mt19937 engine(seed);
  // size/16 random positions get random lowercase letters. Below 16 bytes nothing changes, so
  // `engine() % size` never meets a size of 0.
  for (size_t i = 0; i < size / 16; ++i) bytes[engine() % size] = static_cast<BYTE>('a' + engine() % 26);
  return bytes;
}

const Kind kKinds[] = {
    {"text", wordsWithSlips},
    {"binary", [](size_t size, uint32_t seed) { return corpus::binaryLike(size, seed); }},
    {"random", [](size_t size, uint32_t seed) { return corpus::randomBytes(size, seed); }},
    {"run", [](size_t size, uint32_t) { return corpus::run(size, ' '); }},
    {"twoLetters",
     [](size_t size, uint32_t seed) {
       Bytes bytes(size);
       std::mt19937 engine(seed);
       // Each byte is 'a' or 'b' with equal chance.
       for (BYTE &byte : bytes) byte = "ab"[engine() % 2];
       return bytes;
     }},
};

// Around the longest matches (17, 60), the window and ring (4096) and their
// wrap more than once; past the adaptive tree's first rebuild.
const size_t kSizes[] = {0, 1, 2, 3, 17, 18, 59, 60, 61, 4095, 4096, 4097, 4113, 4114, 8192, 8209, 40000};

TEST(CompressorsAgreeWithPlainOnes, SameBytesForEveryKindAndSize) {
  for (const Method &method : kMethods) {
    const Codec &codec = codecNamed(method.name);
    for (const Kind &kind : kKinds) {
      for (size_t size : kSizes) {
        SCOPED_TRACE(std::string(method.name) + " of " + std::to_string(size) + " bytes of " + kind.name);
        // The seed follows the size, so each size gets its own repeatable input. The "run" kind
        // ignores the seed.
        const Bytes input = kind.make(size, static_cast<uint32_t>(size + 11));
        const Bytes packed = compressWith(codec, input);
        EXPECT_TRUE(packed == method.plain(input));
      }
    }
  }
}

Expansion boundedLzari(const Bytes &stream, int len) {
  Expansion expansion{0, Bytes(static_cast<size_t>(len), 0xA5)};
  expansion.result =
      compress::expandLzari(stream.data(), static_cast<int>(stream.size()), expansion.output.data(), len);
  return expansion;
}

// The expander's searches and steps against the walk one count at a time, on
// sound streams, cut ones and ones with a bit flipped.
TEST(LzariExpanderAgreesWithPlainOne, SoundCutAndDamagedStreams) {
  // The fixed seed makes the damaged and cut streams the same on every run.
  std::mt19937 engine(25);
  for (const Kind &kind : kKinds) {
    for (size_t size : kSizes) {
      SCOPED_TRACE(std::to_string(size) + " bytes of " + kind.name);
      const int len = static_cast<int>(size);
      const Bytes input = kind.make(size, static_cast<uint32_t>(size + 5));
      const Bytes stream = compressWith(codecNamed("lzari"), input);
      const Expansion expected = plainLzariExpand(stream, len);
      // The plain expander must first reproduce the input, so later disagreements point at the
      // library.
      ASSERT_EQ(expected.result, 0);
      ASSERT_TRUE(expected.output == input);
      EXPECT_TRUE(boundedLzari(stream, len) == expected);
      // A stream of only the signature byte has nothing after it to flip or cut.
      if (stream.size() < 2) continue;
      for (int trial = 0; trial < 3; ++trial) {
        Bytes damaged = stream;
        // Flips one random bit in one byte after the signature.
        damaged[1 + engine() % (damaged.size() - 1)] ^= static_cast<BYTE>(1u << (engine() % 8));
        EXPECT_TRUE(boundedLzari(damaged, len) == plainLzariExpand(damaged, len));
        // Keeps the signature and a random prefix, from 1 byte up to one byte short of the whole
        // stream.
        const Bytes cut(stream.begin(), stream.begin() + static_cast<long>(1 + engine() % (stream.size() - 1)));
        EXPECT_TRUE(boundedLzari(cut, len) == plainLzariExpand(cut, len));
      }
    }
  }
}

}  // namespace
