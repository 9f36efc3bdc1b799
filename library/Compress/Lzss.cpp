/* LZSS over a 4096-byte window.

   Stream: 'f', then tokens packed most significant bit first:
     1 + 8-bit byte                     literal
     0 + 12-bit position + 4-bit len-2  copy of 2 to 17 bytes from the window
     0 + 12 zero bits                   end (position 0 is never a match)
   and 24 zero bits so the end token always reaches the output.
   Matches are found in a binary search tree over the window positions. */
#include "bitio.h"
#include "bounded.h"
#include "prefix.h"
#include "repeat.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kIndexBits = 12;
constexpr int kLengthBits = 4;
constexpr int kWindowSize = 1 << kIndexBits;
constexpr int kWindowMask = kWindowSize - 1;
constexpr int kBreakEven = 1;
constexpr int kLookAhead = (1 << kLengthBits) + kBreakEven;
constexpr int kRoot = kWindowSize;
constexpr int kNone = 0;
constexpr BYTE kSignature = 0x66;

enum Side { kSmaller, kLarger };

// A walk's steps (at most one a node) fit the 15 bits between a match's
// position and its length in a score.
constexpr int kScoreLengthShift = 27;
static_assert(kIndexBits + 15 <= kScoreLengthShift && kLookAhead < (1 << (32 - kScoreLengthShift)));

/* Each link is its own array, so that a node's links load straight from its
   position. Child links are 32 bits wide: with 16, a run of one byte (each
   string replacing the last at once) took twice as long, for a few percent
   less time on other data. */
struct Tree {
  uint16_t parent[kWindowSize + 1];
  uint32_t child[2][kWindowSize + 1];  // by Side
};

/* The compressor mirrors the first look-ahead bytes past the end so that
   string comparisons never wrap. */
BYTE window[kWindowSize + kLookAhead];
Tree tree;

int wrap(int position) { return position & kWindowMask; }

void storeByte(int position, BYTE byte) {
  window[position] = byte;
  if (position < kLookAhead) window[position + kWindowSize] = byte;
}

Side sideOf(int parent, int node, Side tried) {
  return tree.child[tried][parent] == static_cast<uint32_t>(node) ? tried : Side(1 - tried);
}

/* The new node takes the old one's parent link. Node 0 stands for "none" yet
   receives a parent here like any slot, and deleting position 0 later follows
   that link: match choices, and so the coded bytes, depend on it. */
void contractNode(int oldNode, int newNode) {
  const int parent = tree.parent[oldNode];
  tree.parent[newNode] = static_cast<uint16_t>(parent);
  tree.child[sideOf(parent, oldNode, kLarger)][parent] = static_cast<uint32_t>(newNode);
  tree.parent[oldNode] = kNone;
}

void replaceNode(int oldNode, int newNode) {
  const int parent = tree.parent[oldNode];
  tree.child[sideOf(parent, oldNode, kSmaller)][parent] = static_cast<uint32_t>(newNode);
  const int smaller = tree.child[kSmaller][oldNode];
  const int larger = tree.child[kLarger][oldNode];
  tree.parent[newNode] = static_cast<uint16_t>(parent);
  tree.child[kSmaller][newNode] = static_cast<uint32_t>(smaller);
  tree.child[kLarger][newNode] = static_cast<uint32_t>(larger);
  tree.parent[smaller] = static_cast<uint16_t>(newNode);
  tree.parent[larger] = static_cast<uint16_t>(newNode);
  tree.parent[oldNode] = kNone;
}

int findNextNode(int node) {
  int next = tree.child[kSmaller][node];
  while (tree.child[kLarger][next] != kNone) next = tree.child[kLarger][next];
  return next;
}

/* Takes the string at p out of the tree. A node with both children gives
   its place to the greatest of its smaller subtree, which has no larger child
   and so leaves its own place to its smaller one. */
void deleteString(int p) {
  if (tree.parent[p] == kNone) return;
  const int smaller = tree.child[kSmaller][p];
  const int larger = tree.child[kLarger][p];
  if (larger == kNone) {
    contractNode(p, smaller);
  } else if (smaller == kNone) {
    contractNode(p, larger);
  } else {
    const int replacement = findNextNode(p);
    if (tree.parent[replacement] != kNone) contractNode(replacement, tree.child[kSmaller][replacement]);
    replaceNode(p, replacement);
  }
}

/* Hangs the new leaf p on `side` of test. */
void attachNode(size_t test, Side side, int p) {
  tree.child[side][test] = static_cast<uint32_t>(p);
  tree.parent[p] = static_cast<uint16_t>(test);
  tree.child[kSmaller][p] = kNone;
  tree.child[kLarger][p] = kNone;
}

/* Enters the string at p; the longest match found on the way (the last one
   met among equals) goes to matchPosition. The walk down the tree is one
   chain of dependent loads, so each step keeps to a load, a comparison of the
   first eight bytes as ordered numbers and a choice of child; strings equal
   that far are compared in full off the usual path. Each node met is scored
   as its match length, above the step it was met at, above its position: the
   best is the greatest. */
int insertString(int p, int &matchPosition) {
  if (p == 0) return 0;
  const BYTE *key = window + p;
  const uint64_t keyHigh = compress::orderedKey(key);
  const uint64_t keyLow = compress::orderedKey(key + 8);
  size_t test = tree.child[kLarger][kRoot];
  uint32_t bestScore = 0;
  uint32_t step = 0;
  for (;;) {
    const uint64_t testHigh = compress::orderedKey(window + test);
    const size_t smaller = tree.child[kSmaller][test];
    const size_t larger = tree.child[kLarger][test];
    step += 1u << kIndexBits;
    const uint32_t stepAndPosition = step | static_cast<uint32_t>(test);
    Side side;
    if (__builtin_expect(keyHigh != testHigh, 1)) {
      const uint32_t length = compress::equalBytes(keyHigh, testHigh);
      bestScore = std::max(bestScore, length << kScoreLengthShift | stepAndPosition);
      const size_t next = keyHigh > testHigh ? larger : smaller;
      if (next != kNone) {
        test = next;
        continue;
      }
      side = keyHigh > testHigh ? kLarger : kSmaller;
    } else {
      const uint64_t testLow = compress::orderedKey(window + test + 8);
      uint32_t length = 8 + compress::equalBytes(keyLow, testLow);
      side = keyLow > testLow ? kLarger : kSmaller;
      if (length == 16) {
        const int difference = key[16] - window[test + 16];
        length = difference != 0 ? 16 : kLookAhead;
        side = difference >= 0 ? kLarger : kSmaller;
      }
      bestScore = std::max(bestScore, length << kScoreLengthShift | stepAndPosition);
      if (length >= kLookAhead) {
        matchPosition = bestScore & kWindowMask;
        replaceNode(static_cast<int>(test), p);
        return static_cast<int>(bestScore >> kScoreLengthShift);
      }
      const size_t next = tree.child[side][test];
      if (next != kNone) {
        test = next;
        continue;
      }
    }
    attachNode(test, side, p);
    matchPosition = bestScore & kWindowMask;
    return static_cast<int>(bestScore >> kScoreLengthShift);
  }
}

}  // namespace

int VRXCompress_lzss(const BYTE *source, BYTE *dest, int len) {
  compress::BitWriter out;
  out.start(dest);
  out.putByte(kSignature);
  std::memset(window, 0, sizeof window);
  std::memset(&tree, 0, sizeof tree);

  int current = 1;
  int lookAhead = 0;
  int nextInput = 0;
  while (lookAhead < kLookAhead && nextInput < len) storeByte(current + lookAhead++, source[nextInput++]);
  tree.child[kLarger][kRoot] = static_cast<uint32_t>(current);
  tree.parent[current] = kRoot;
  int matchLength = 0;
  int matchPosition = 0;

  while (lookAhead > 0) {
    if (matchLength > lookAhead) matchLength = lookAhead;
    int replaceCount;
    if (matchLength <= kBreakEven) {
      out.putBits((1u << 8) | window[current], 9);
      replaceCount = 1;
    } else {
      out.putBits((static_cast<unsigned>(matchPosition) << kLengthBits) | (matchLength - kBreakEven - 1),
                  1 + kIndexBits + kLengthBits);
      replaceCount = matchLength;
    }
    for (int i = 0; i < replaceCount; ++i) {
      int incoming = wrap(current + kLookAhead);
      deleteString(incoming);
      if (nextInput < len)
        storeByte(incoming, source[nextInput++]);
      else
        --lookAhead;
      current = wrap(current + 1);
      if (lookAhead > 0) matchLength = insertString(current, matchPosition);
    }
  }
  out.putBits(0, 1 + kIndexBits);
  out.putBits(0, 24);
  out.publish();
  return static_cast<int>(out.written);
}

namespace {

/* The expander keeps no window of its own: slot p of the compressor's window
   holds output byte k where p = (k + 1) mod the window size, so a copy from
   slot p repeats the output at a fixed distance back. Slots never written
   hold zeros. */
void copyFromWindow(BYTE *dest, size_t count, unsigned position, unsigned length) {
  size_t distance = (count + 1 - position) & kWindowMask;
  if (distance == 0) distance = kWindowSize;
  if (distance <= count) {
    compress::repeatBytes(dest + count, distance, length);
    return;
  }
  for (unsigned i = 0; i < length; ++i, ++count) dest[count] = count >= distance ? dest[count - distance] : 0;
}

constexpr unsigned kLongestToken = 1 + kIndexBits + kLengthBits;

int expand(const BYTE *source, size_t sourceLength, BYTE *dest, size_t capacity) {
  if (sourceLength == 0 || source[0] != kSignature) return -1;
  compress::BitReader in;
  in.start(source + 1, sourceLength - 1);
  size_t count = 0;
  int result = -1;
  for (;;) {
    /* Whole tokens at once while the input and the room allow. Every
           token of a complete stream is followed by at least the end token and
           its 24 zero bits, so the three bytes looked at are there even when
           the length of the input is not known. */
    if (in.remaining >= 3 && capacity - count >= kLookAhead) {
      const uint32_t token = in.peekBits<3>(kLongestToken);
      if (token >> (kIndexBits + kLengthBits)) {
        in.skipBits(9);
        dest[count++] = static_cast<BYTE>(token >> (kLongestToken - 9));
        continue;
      }
      const unsigned position = token >> kLengthBits;
      if (position == 0) {
        in.skipBits(1 + kIndexBits);
        result = static_cast<int>(count);
        break;
      }
      in.skipBits(kLongestToken);
      const unsigned length = (token & ((1u << kLengthBits) - 1)) + kBreakEven + 1;
      copyFromWindow(dest, count, position, length);
      count += length;
      continue;
    }
    if (in.getBit()) {
      unsigned byte = in.getBits(8);
      if (in.failed || count == capacity) break;
      dest[count++] = static_cast<BYTE>(byte);
      continue;
    }
    unsigned position = in.getBits(kIndexBits);
    if (in.failed) break;
    if (position == 0) {
      result = static_cast<int>(count);
      break;
    }
    unsigned length = in.getBits(kLengthBits) + kBreakEven + 1;
    if (in.failed || capacity - count < length) break;
    copyFromWindow(dest, count, position, length);
    count += length;
  }
  in.publish();
  return result;
}

}  // namespace

int compress::expandLzss(const BYTE *source, int sourceLength, BYTE *dest, int destCapacity) {
  if (sourceLength < 0 || destCapacity < 0) return -1;
  return expand(source, static_cast<size_t>(sourceLength), dest, static_cast<size_t>(destCapacity));
}

int VRXExpand_lzss(const BYTE *source, BYTE *dest) { return expand(source, SIZE_MAX, dest, SIZE_MAX); }
