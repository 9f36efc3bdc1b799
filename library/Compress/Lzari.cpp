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

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRingSize = 4096;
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

/* The first bytes are mirrored past the end so that comparisons never wrap. */
BYTE ring[kRingSize + kLongestMatch - 1];

struct PositionModel {
  uint32_t cumulative[kRingSize + 1];
  PositionModel() {
    cumulative[kRingSize] = 0;
    for (uint32_t i = kRingSize; i >= 1; --i) cumulative[i - 1] = cumulative[i] + 10000 / (i + 200);
  }
};
const PositionModel positions;

/* Adaptive model; cumulative counts run from the top: cumulative[0] is the total. */
struct SymbolModel {
  int charToRank[kSymbols];
  int rankToChar[kSymbols + 1];
  uint32_t frequency[kSymbols + 1];
  uint32_t cumulative[kSymbols + 1];

  void start() {
    frequency[0] = 0;
    cumulative[kSymbols] = 0;
    for (int rank = kSymbols; rank >= 1; --rank) {
      charToRank[rank - 1] = rank;
      rankToChar[rank] = rank - 1;
      frequency[rank] = 1;
      cumulative[rank - 1] = cumulative[rank] + 1;
    }
  }
  void update(int rank) {
    if (cumulative[0] >= kMaxTotal) {
      uint32_t sum = 0;
      for (int i = kSymbols; i > 0; --i) {
        cumulative[i] = sum;
        sum += (frequency[i] = (frequency[i] + 1) >> 1);
      }
      cumulative[0] = sum;
    }
    // Ranks are kept in order of falling frequency, so the equal run ending at
    // `rank` is found by halving rather than by a walk down it.
    const uint32_t current = frequency[rank];
    int i = rank;
    if (frequency[rank - 1] == current) {
      int first = 1;
      while (first < i) {
        const int middle = (first + i) / 2;
        if (frequency[middle] > current)
          first = middle + 1;
        else
          i = middle;
      }
    }
    if (i < rank) {
      const int lower = rankToChar[i];
      const int upper = rankToChar[rank];
      rankToChar[i] = upper;
      rankToChar[rank] = lower;
      charToRank[lower] = rank;
      charToRank[upper] = i;
    }
    ++frequency[i];
    compress::addOneToEach(cumulative, static_cast<size_t>(i));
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
    for (; pending > 0; --pending) out.putBit(!bit);
  }
  /* Narrows to [upper, lower) of the cumulative counts over total. */
  void encode(uint32_t upper, uint32_t lower, uint32_t total) {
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
      low += low;
      high += high;
    }
  }
  void encodeCharacter(int character) {
    const int rank = symbols.charToRank[character];
    encode(symbols.cumulative[rank - 1], symbols.cumulative[rank], symbols.cumulative[0]);
    symbols.update(rank);
  }
  void encodePosition(int position) {
    encode(positions.cumulative[position], positions.cumulative[position + 1], positions.cumulative[0]);
  }
  void finish() {
    ++pending;
    putWithPending(low < kQ1 ? 0 : 1);
    out.putBits(0, 7);
  }
};

/* Binary search trees of ring positions, one per first byte. */
struct MatchTrees {
  int left[kRingSize + 1];
  int right[kRingSize + 257];
  int parent[kRingSize + 1];
  int matchLength;
  int matchDistance;

  void clear() {
    for (int i = kRingSize + 1; i <= kRingSize + 256; ++i) right[i] = kNone;
    for (int i = 0; i < kRingSize; ++i) parent[i] = kNone;
  }
  void insert(int r) {
    const BYTE *key = &ring[r];
    int p = kRingSize + 1 + key[0];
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
      const int i = compress::commonPrefix(key, ring + p, 1, kLongestMatch, comparison);
      if (i > kThreshold) {
        const int distance = (r - p) & kRingMask;
        if (i > matchLength) {
          matchDistance = distance;
          if ((matchLength = i) >= kLongestMatch) break;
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
    if (right[parent[p]] == p)
      right[parent[p]] = r;
    else
      left[parent[p]] = r;
    parent[p] = kNone;
  }
  void remove(int p) {
    if (parent[p] == kNone) return;
    int q;
    if (right[p] == kNone) {
      q = left[p];
    } else if (left[p] == kNone) {
      q = right[p];
    } else {
      q = left[p];
      if (right[q] != kNone) {
        do q = right[q];
        while (right[q] != kNone);
        right[parent[q]] = left[q];
        parent[left[q]] = parent[q];
        left[q] = left[p];
        parent[left[p]] = q;
      }
      right[q] = right[p];
      parent[right[p]] = q;
    }
    parent[q] = parent[p];
    if (right[parent[p]] == p)
      right[parent[p]] = q;
    else
      left[parent[p]] = q;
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
      trees.insert(r);
    }
    for (; i < counted; ++i) {
      trees.remove(s);
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      if (--lookAhead > 0) trees.insert(r);
    }
  } while (lookAhead > 0);
  encoder.finish();
  VRXadrsource = const_cast<BYTE *>(source) + nextInput;
  VRXadrdest = encoder.out.cursor;
  return static_cast<int>(encoder.out.written);
}

namespace {

struct Decoder {
  compress::BitReader in;
  uint32_t low = 0;
  uint32_t high = kQ4;
  uint32_t value = 0;

  /* The first index from 1 whose cumulative count is at most the scaled value. */
  static int search(const uint32_t *cumulative, int last, uint32_t x) {
    int i = 1;
    int j = last;
    while (i < j) {
      const int k = (i + j) / 2;
      if (cumulative[k] > x)
        i = k + 1;
      else
        j = k;
    }
    return i;
  }
  uint32_t scaledValue(uint32_t total) const {
    const uint64_t range = high - low;
    return static_cast<uint32_t>((uint64_t{value - low + 1} * total - 1) / range);
  }
  void narrow(uint32_t upper, uint32_t lower, uint32_t total) {
    const uint64_t range = high - low;
    high = low + static_cast<uint32_t>(range * upper / total);
    low += static_cast<uint32_t>(range * lower / total);
    for (;;) {
      if (low >= kQ2) {
        value -= kQ2;
        low -= kQ2;
        high -= kQ2;
      } else if (low >= kQ1 && high <= kQ3) {
        value -= kQ1;
        low -= kQ1;
        high -= kQ1;
      } else if (high > kQ2) {
        return;
      }
      low += low;
      high += high;
      value = 2 * value + in.getBit();
    }
  }
  int decodeCharacter() {
    const uint32_t total = symbols.cumulative[0];
    const int rank = search(symbols.cumulative, kSymbols, scaledValue(total));
    narrow(symbols.cumulative[rank - 1], symbols.cumulative[rank], total);
    const int character = symbols.rankToChar[rank];
    symbols.update(rank);
    return character;
  }
  int decodePosition() {
    const uint32_t total = positions.cumulative[0];
    const int position = search(positions.cumulative, kRingSize, scaledValue(total)) - 1;
    narrow(positions.cumulative[position], positions.cumulative[position + 1], total);
    return position;
  }
};

int expand(const BYTE *source, size_t sourceLength, BYTE *dest, int len) {
  if (sourceLength == 0 || source[0] != kSignature) return -1;
  if (len <= 0) return 0;
  Decoder decoder;
  decoder.in.start(source + 1, sourceLength - 1, kLookAheadSlack);
  decoder.value = decoder.in.getBits(17);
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
