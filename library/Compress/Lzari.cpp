/* LZARI: LZ77 over a 4096-byte ring whose tokens are coded arithmetically.

   Stream: 'n', then the coded bits, closed by the end bits and padded with
   zero bits to a whole byte. Literals and match lengths (3 to 60) share one
   adaptive model of 314 symbols; match distances use a fixed model that
   favours near positions. No end symbol: the expander is told the length.
   The ring starts as blanks, so text of blanks matches from its first byte. */
#include "bitio.h"
#include "bounded.h"
#include "counts.h"
#include "prefix.h"
#include "reciprocals.h"
#include "rising_counts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kRingBits = 12;
constexpr int kRingSize = 1 << kRingBits;
constexpr int kRingMask = kRingSize - 1;
constexpr int kLongestMatch = 60;
constexpr int kThreshold = 2;  // matches this short go out as literals
constexpr int kSymbols = 256 - kThreshold + kLongestMatch;
constexpr int kNone = kRingSize;
constexpr int kStart = kRingSize - kLongestMatch;
constexpr uint32_t kQ1 = 0x8000;
constexpr uint32_t kQ2 = 0x10000;
constexpr uint32_t kQ3 = 0x18000;
constexpr uint32_t kQ4 = 0x20000;
constexpr uint32_t kMaxTotal = 32767;
constexpr BYTE kSignature = 0x6E;
// The decoder holds 17 bits ahead; the end bits leave at least 9 after the last symbol.
constexpr size_t kLookAheadSlack = 2;

/* The first bytes are mirrored past the end so that comparisons never wrap;
   the last 16 bytes are only read by comparisons in blocks, past where
   they stop counting. */
BYTE ring[kRingSize + kLongestMatch - 1 + 16];

struct PositionModel {
  static constexpr int kSpanBits = 4;
  static constexpr int kSpans = (34000 >> kSpanBits) + 2;
  uint32_t cumulative[kRingSize + 1];
  // The position found for the first value of each span of 16 scaled values,
  // so that a search looks only between two neighbours.
  uint16_t firstOfSpan[kSpans];
  compress::Divisor byTotal;

  PositionModel() {
    cumulative[kRingSize] = 0;
    for (uint32_t i = kRingSize; i >= 1; --i) cumulative[i - 1] = cumulative[i] + 10000 / (i + 200);
    byTotal.set(cumulative[0]);
    for (int span = 0; span < kSpans; ++span)
      firstOfSpan[span] = static_cast<uint16_t>(
          compress::firstAtMost(cumulative, 1, kRingSize, static_cast<uint32_t>(span) << kSpanBits));
  }
  /* The first index from 1 whose count is at most x. */
  int search(uint32_t x) const {
    const uint32_t span = x >> kSpanBits;
    if (span + 1 >= kSpans) return compress::firstAtMost(cumulative, 1, kRingSize, x);
    return compress::firstAtMost(cumulative, firstOfSpan[span + 1], firstOfSpan[span], x);
  }
};
const PositionModel positions;

/* Adaptive model over ranks kept in order of falling frequency; the
   cumulative counts run from the top: cumulative(0) is the total. They are
   kept reversed, rising from the last rank, so that coding a rank adds one to
   a tail of them and the search counts the ones at most a value. */
struct SymbolModel {
  int charToRank[kSymbols];
  int rankToChar[kSymbols + 1];
  uint32_t frequency[kSymbols + 1];
  compress::RisingCounts<kSymbols + 1> fromLast;
  // The first rank of each frequency that some rank has.
  uint16_t runStart[kMaxTotal + 2];
  // The total's reciprocal, made as the total changes rather than when a
  // symbol is coded.
  compress::Divisor byTotal;

  uint32_t cumulative(int rank) const { return fromLast[kSymbols - rank]; }
  uint32_t total() const { return fromLast[kSymbols]; }

  void start() {
    frequency[0] = 0;
    for (int rank = kSymbols; rank >= 1; --rank) {
      charToRank[rank - 1] = rank;
      rankToChar[rank] = rank - 1;
      frequency[rank] = 1;
    }
    runStart[1] = 1;
    fromLast = firstCounts();
    byTotal.set(total());
  }
  /* The first rank whose cumulative count is at most x. */
  int search(uint32_t x) const {
    // Counts from the last rank: the ones at most x are those of the ranks from the found one on.
    return std::max(1, kSymbols + 1 - fromLast.countAtMost(std::min<uint32_t>(x, 0x7FFF)));
  }
  void update(int rank) {
    if (total() >= kMaxTotal) {
      uint32_t rising[kSymbols + 1];
      uint32_t sum = 0;
      for (int i = kSymbols; i > 0; --i) {
        rising[kSymbols - i] = sum;
        sum += (frequency[i] = (frequency[i] + 1) >> 1);
      }
      rising[kSymbols] = sum;
      fromLast.assign(rising);
      for (int i = kSymbols; i > 0; --i) runStart[frequency[i]] = static_cast<uint16_t>(i);
    }
    // The rank moves to the start of its frequency's run and gains one: that
    // run now starts after it, and it ends the next frequency's run, or
    // starts it.
    const uint32_t current = frequency[rank];
    const int i = frequency[rank - 1] == current ? runStart[current] : rank;
    runStart[current] = static_cast<uint16_t>(i + 1);
    runStart[current + 1] = static_cast<uint16_t>(frequency[i - 1] == current + 1 ? runStart[current + 1] : i);
    if (i < rank) {
      const int lower = rankToChar[i];
      const int upper = rankToChar[rank];
      rankToChar[i] = upper;
      rankToChar[rank] = lower;
      charToRank[lower] = rank;
      charToRank[upper] = i;
    }
    ++frequency[i];
    // Ranks 0 to i - 1 gain one.
    fromLast.addOneFrom(kSymbols - i + 1);
    byTotal.set(total());
  }

 private:
  /* Every rank counted once. */
  static const compress::RisingCounts<kSymbols + 1> &firstCounts() {
    static const compress::RisingCounts<kSymbols + 1> counts = [] {
      uint32_t rising[kSymbols + 1];
      for (int i = 0; i <= kSymbols; ++i) rising[i] = static_cast<uint32_t>(i);
      compress::RisingCounts<kSymbols + 1> made;
      made.assign(rising);
      return made;
    }();
    return counts;
  }
};
SymbolModel symbols;

struct Encoder {
  compress::BitWriter out;
  uint32_t low = 0;
  uint32_t high = kQ4;
  uint32_t pending = 0;

  void putWithPending(unsigned bit) {
    out.putBit(bit);
    out.putCopies(!bit, pending);
    pending = 0;
  }
  /* Narrows to [upper, lower) of the cumulative counts over their total. */
  void encode(uint32_t upper, uint32_t lower, const compress::Divisor &byTotal) {
    const uint64_t range = high - low;
    high = low + byTotal.divide(range * upper);
    low += byTotal.divide(range * lower);
    // While low and high - 1 agree in their top bit (both halves below or
    // both above the middle), that bit goes out and both double: the leading
    // bits they share go out at once.
    const uint32_t last = high - 1;
    const int same = __builtin_clz(((low ^ last) << 15) | (1u << 14));
    if (same > 0) {
      putWithPending(low >> 16);
      out.putBits((low >> (17 - same)) & ((1u << (same - 1)) - 1), static_cast<unsigned>(same - 1));
      low = (low << same) & (kQ4 - 1);
      high = (((last << same) | ((1u << same) - 1)) & (kQ4 - 1)) + 1;
    }
    // Then, while both sit in the middle half, the bit is put off.
    while (low >= kQ1 && high <= kQ3) {
      ++pending;
      low = 2 * (low - kQ1);
      high = 2 * (high - kQ1);
    }
  }
  void encodeCharacter(int character) {
    const int rank = symbols.charToRank[character];
    encode(symbols.cumulative(rank - 1), symbols.cumulative(rank), symbols.byTotal);
    symbols.update(rank);
  }
  void encodePosition(int position) {
    encode(positions.cumulative[position], positions.cumulative[position + 1], positions.byTotal);
  }
  void finish() {
    ++pending;
    putWithPending(low < kQ1 ? 0 : 1);
    out.putBits(0, 7);
  }
};

/* Binary search trees of ring positions, one per first byte. Positions fit
   16 bits and both links of a node sit side by side, which keeps the trees
   in the first-level cache and a step of the walk on one line. */
struct MatchTrees {
  enum Side { kSmaller, kLarger };
  struct Links {
    uint16_t child[2];  // by Side
  };
  // The roots (one per first byte) follow the ring positions; they use only
  // their right links, but the walk loads both.
  Links links[kRingSize + 257];
  uint16_t parent[kRingSize + 1];
  int matchLength;
  int matchDistance;

  void clear() {
    for (int i = kRingSize + 1; i <= kRingSize + 256; ++i) links[i].child[kLarger] = kNone;
    for (int i = 0; i < kRingSize; ++i) parent[i] = kNone;
  }
  /* The greatest score a match too short to count can have: a walk starts
     from it, so that only matches that count ever pass it. */
  static constexpr int kNoMatch = ((kThreshold + 1) << kRingBits) - 1;
  /* The match of the best score; none leaves the last distance as it was. */
  void takeBest(int score) {
    if (score <= kNoMatch) {
      matchLength = 0;
      return;
    }
    matchLength = score >> kRingBits;
    matchDistance = kRingMask - (score & kRingMask);
  }
  /* The link of `from` that leads to `to` now leads to `replacement`; the
     side is found as an index, since no branch would predict it. */
  void relink(int from, int to, int replacement) {
    links[from].child[links[from].child[kLarger] == to] = static_cast<uint16_t>(replacement);
  }
  /* Hangs the new leaf r on p, on its larger side or its smaller one. */
  void attach(int r, size_t p, bool larger) {
    links[p].child[larger] = static_cast<uint16_t>(r);
    parent[r] = static_cast<uint16_t>(p);
  }
  /* Enters the string at r and finds its longest match (the nearest among
     equals). The walk is one chain of dependent loads, so each step keeps to
     a load, a comparison of bytes 1 to 8 as ordered numbers and a choice of
     link; strings equal that far are compared in full off the usual path. A
     match is scored as its
     length above its nearness (the ring size less one, less the distance),
     so the best one is the greatest score. */
  void insert(int r) { insert(r, &ring[r]); }
  /* The same, with the string's bytes read from `key`, equal to the ring's. */
  void insert(int r, const BYTE *key) {
    const uint64_t keyHigh = compress::orderedKey(key + 1);
    const uint64_t keyLow = compress::orderedKey(key + 9);
    links[r] = Links{kNone, kNone};
    int bestScore = kNoMatch;
    const int beforeKey = ~r;  // nearness = (p - r - 1) mod the ring size
    size_t p = kRingSize + 1 + key[0];
    size_t next = links[p].child[kLarger];
    if (next == kNone) {
      attach(r, p, true);
      takeBest(bestScore);
      return;
    }
    for (;;) {
      p = next;
      const uint64_t testHigh = compress::orderedKey(ring + 1 + p);
      const Links around = links[p];
      const int nearness = static_cast<int>((p + beforeKey) & kRingMask);
      bool larger;
      if (__builtin_expect(keyHigh != testHigh, 1)) {
        bestScore = std::max(bestScore, (1 + compress::equalBytes(keyHigh, testHigh)) << kRingBits | nearness);
        next = keyHigh > testHigh ? around.child[kLarger] : around.child[kSmaller];
        if (next != kNone) continue;
        larger = keyHigh > testHigh;
      } else {
        const BYTE *test = ring + p;
        const uint64_t testLow = compress::orderedKey(test + 9);
        int i = 9 + compress::equalBytes(keyLow, testLow);
        larger = keyLow > testLow;
        if (i == 17) {
          int comparison;
          i = compress::commonPrefixInBlocks(key, test, 17, kLongestMatch, comparison);
          larger = comparison >= 0;
        }
        bestScore = std::max(bestScore, i << kRingBits | nearness);
        if (i >= kLongestMatch) break;
        next = larger ? around.child[kLarger] : around.child[kSmaller];
        if (next != kNone) continue;
      }
      attach(r, p, larger);
      takeBest(bestScore);
      return;
    }
    takeBest(bestScore);
    // The equal string at p leaves the tree and r takes its place.
    links[r] = links[p];
    parent[r] = parent[p];
    parent[links[p].child[kSmaller]] = static_cast<uint16_t>(r);
    parent[links[p].child[kLarger]] = static_cast<uint16_t>(r);
    // Not relink: in a run of one byte each string replaces the same child
    // of the same root, a side the branch predicts, and the next walk starts
    // with that link without waiting for a computed store address.
    const int up = parent[p];
    (links[up].child[kLarger] == p ? links[up].child[kLarger] : links[up].child[kSmaller]) = static_cast<uint16_t>(r);
    parent[p] = kNone;
  }
  void remove(int p) {
    const int up = parent[p];
    if (up == kNone) return;
    const int smaller = links[p].child[kSmaller];
    const int larger = links[p].child[kLarger];
    int q;
    // Links are ring positions, below kNone, a power of two: a link of none
    // has the bit no position has. With at most one child, the lesser link is
    // the child or none, and it takes p's place.
    static_assert((kNone & (kNone - 1)) == 0 && kNone > kRingMask);
    if ((smaller | larger) & kNone) {
      q = std::min(smaller, larger);
    } else {
      q = smaller;
      if (links[q].child[kLarger] != kNone) {
        do q = links[q].child[kLarger];
        while (links[q].child[kLarger] != kNone);
        links[parent[q]].child[kLarger] = links[q].child[kSmaller];
        parent[links[q].child[kSmaller]] = parent[q];
        links[q].child[kSmaller] = static_cast<uint16_t>(smaller);
        parent[smaller] = static_cast<uint16_t>(q);
      }
      links[q].child[kLarger] = static_cast<uint16_t>(larger);
      parent[larger] = static_cast<uint16_t>(q);
    }
    parent[q] = static_cast<uint16_t>(up);
    relink(up, p, q);
    parent[p] = kNone;
  }
};
MatchTrees trees;

/* Each call starts from the same ring, whatever an earlier call left there. */
void startRing() {
  std::memset(ring, 0, sizeof ring);
  std::memset(ring, ' ', kStart);
}

}  // namespace

int VRXCompress_lzari(const BYTE *source, BYTE *dest, int len) {
  Encoder encoder;
  encoder.out.start(dest);
  encoder.out.putByte(kSignature);
  if (len <= 0) {
    encoder.out.settle();
    VRXadrsource = const_cast<BYTE *>(source);
    VRXadrdest = encoder.out.cursor;
    return 1;
  }
  symbols.start();
  trees.clear();
  startRing();
  int nextInput = 0;
  int lookAhead = 0;
  while (lookAhead < kLongestMatch && nextInput < len) ring[kStart + lookAhead++] = source[nextInput++];
  for (int i = 1; i <= kLongestMatch; ++i) trees.insert(kStart - i);
  trees.insert(kStart);
  int s = 0;
  int r = kStart;
  do {
    if (trees.matchLength > lookAhead) trees.matchLength = lookAhead;
    if (trees.matchLength <= kThreshold) {
      trees.matchLength = 1;
      encoder.encodeCharacter(ring[r]);
    } else {
      encoder.encodeCharacter(255 - kThreshold + trees.matchLength);
      encoder.encodePosition(trees.matchDistance - 1);
    }
    const int counted = trees.matchLength;
    int i = 0;
    for (; i < counted && nextInput < len; ++i) {
      trees.remove(s);
      const BYTE byte = source[nextInput++];
      ring[s] = byte;
      if (s < kLongestMatch - 1) ring[s + kRingSize] = byte;
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      // Once the ring's look-ahead came whole from the input, its string is
      // read from there: its last byte was stored into the ring just now, and
      // a wide load over a byte not yet in the cache waits for it.
      trees.insert(r, nextInput >= kLongestMatch ? source + nextInput - kLongestMatch : ring + r);
    }
    for (; i < counted; ++i) {
      trees.remove(s);
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      if (--lookAhead > 0) trees.insert(r);
    }
  } while (lookAhead > 0);
  encoder.finish();
  encoder.out.settle();
  VRXadrsource = const_cast<BYTE *>(source) + nextInput;
  VRXadrdest = encoder.out.cursor;
  return static_cast<int>(encoder.out.written);
}

namespace {

struct Decoder {
  compress::BitReader in;
  uint64_t window = 0;     // the bytes taken so far, last in the low bits
  unsigned available = 0;  // bits of the window not yet used, fewer than 8 between calls
  uint32_t low = 0;
  uint32_t high = kQ4;
  uint32_t value = 0;

  /* The next `count` bits (up to 31), taking bytes only as they are wanted. */
  uint32_t getBits(unsigned count) {
    while (available < count) {
      window = window << 8 | in.loadByte();
      available += 8;
    }
    available -= count;
    return static_cast<uint32_t>(window >> available) & ((1u << count) - 1);
  }

  uint32_t scaledValue(uint32_t total) const {
    const uint64_t range = high - low;
    return static_cast<uint32_t>((uint64_t{value - low + 1} * total - 1) / range);
  }
  /* Narrows to [upper, lower) of the counts over total, then takes the
     settled bits out all at once: first the leading bits that low and
     high - 1 share, then the underflow steps, each of which drops the second
     bit while low reads 01... and high - 1 reads 10... . The code follows
     the same shifts; the underflow steps leave its first bit as it was. */
  void narrow(uint32_t upper, uint32_t lower, const compress::Divisor &byTotal) {
    const uint64_t range = high - low;
    const uint32_t last = low + byTotal.divide(range * upper) - 1;
    low += byTotal.divide(range * lower);
    const int same = __builtin_clz(((low ^ last) << 15) | (1u << 14));
    const uint32_t shiftedLow = (low << same) & (kQ4 - 1);
    const uint32_t shiftedLast = ((last << same) | ((1u << same) - 1)) & (kQ4 - 1);
    const int underflow = __builtin_clz(~((shiftedLow & ~shiftedLast) << 16));
    low = (shiftedLow << underflow) & (kQ2 - 1);
    high = (((shiftedLast << underflow) | ((1u << underflow) - 1) | kQ2) & (kQ4 - 1)) + 1;
    const unsigned shift = static_cast<unsigned>(same + underflow);
    const uint32_t shifted = (value << shift) | getBits(shift);
    value = (shifted ^ (underflow > 0 ? kQ2 : 0u)) & (kQ4 - 1);
  }
  int decodeCharacter() {
    const uint32_t total = symbols.total();
    const int rank = symbols.search(scaledValue(total));
    narrow(symbols.cumulative(rank - 1), symbols.cumulative(rank), symbols.byTotal);
    const int character = symbols.rankToChar[rank];
    symbols.update(rank);
    return character;
  }
  int decodePosition() {
    const uint32_t total = positions.cumulative[0];
    const int position = positions.search(scaledValue(total)) - 1;
    narrow(positions.cumulative[position], positions.cumulative[position + 1], positions.byTotal);
    return position;
  }
};

int expand(const BYTE *source, size_t sourceLength, BYTE *dest, int len) {
  if (sourceLength == 0 || source[0] != kSignature) return -1;
  if (len <= 0) return 0;
  Decoder decoder;
  decoder.in.start(source + 1, sourceLength - 1, kLookAheadSlack);
  decoder.value = decoder.getBits(17);
  symbols.start();
  startRing();
  int r = kStart;
  int count = 0;
  while (count < len && !decoder.in.failed) {
    const int character = decoder.decodeCharacter();
    if (character < 256) {
      dest[count++] = static_cast<BYTE>(character);
      ring[r] = static_cast<BYTE>(character);
      r = (r + 1) & kRingMask;
      continue;
    }
    const int from = (r - decoder.decodePosition() - 1) & kRingMask;
    // A match never runs past the length asked for, even when the stream is not the right one.
    const int length = std::min(character - 255 + kThreshold, len - count);
    for (int k = 0; k < length; ++k) {
      const BYTE byte = ring[(from + k) & kRingMask];
      dest[count++] = byte;
      ring[r] = byte;
      r = (r + 1) & kRingMask;
    }
  }
  VRXadrsource = const_cast<BYTE *>(decoder.in.cursor);
  VRXadrdest = dest + count;
  return decoder.in.failed ? -1 : 0;
}

}  // namespace

int compress::expandLzari(const BYTE *source, int sourceLength, BYTE *dest, int len) {
  if (sourceLength < 0) return -1;
  return expand(source, static_cast<size_t>(sourceLength), dest, len);
}

int VRXExpand_lzari(const BYTE *source, BYTE *dest, int len) { return expand(source, SIZE_MAX, dest, len); }
