// The compressors against plain ones written here, one step at a time with
// the simplest structures that give the same choices: the coded bytes must be
// the same for every input, whatever shortcuts the library takes.
#include "codecs.h"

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
  void bits(uint64_t value, int count) {
    while (count-- > 0) bit(static_cast<unsigned>(value >> count));
  }
};

// LZSS: a binary search tree of the window's strings, one byte compared at a
// time, with the tree's handling of node 0 kept as it is.
Bytes plainLzss(const Bytes &input) {
  constexpr int kWindow = 4096;
  constexpr int kLookAhead = 17;
  constexpr int kRoot = kWindow;
  struct Node {
    int parent, smaller, larger;
  };
  static std::array<BYTE, kWindow + kLookAhead> window;
  static std::array<Node, kWindow + 1> tree;
  window.fill(0);
  tree.fill(Node{0, 0, 0});
  auto store = [&](int at, BYTE byte) {
    window[at] = byte;
    if (at < kLookAhead) window[at + kWindow] = byte;
  };
  auto contract = [&](int old, int replacement) {
    const int parent = tree[old].parent;
    tree[replacement].parent = parent;
    (tree[parent].larger == old ? tree[parent].larger : tree[parent].smaller) = replacement;
    tree[old].parent = 0;
  };
  auto replace = [&](int old, int replacement) {
    const int parent = tree[old].parent;
    (tree[parent].smaller == old ? tree[parent].smaller : tree[parent].larger) = replacement;
    tree[replacement] = tree[old];
    tree[tree[replacement].smaller].parent = replacement;
    tree[tree[replacement].larger].parent = replacement;
    tree[old].parent = 0;
  };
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
  out.bits('f', 8);
  const int len = static_cast<int>(input.size());
  int current = 1, lookAhead = 0, next = 0;
  while (lookAhead < kLookAhead && next < len) store(current + lookAhead++, input[next++]);
  tree[kRoot].larger = current;
  tree[current] = Node{kRoot, 0, 0};
  int matchLength = 0, matchPosition = 0;
  while (lookAhead > 0) {
    matchLength = std::min(matchLength, lookAhead);
    int replaceCount = 1;
    if (matchLength <= 1) {
      out.bits(0x100 | window[current], 9);
    } else {
      out.bits(static_cast<unsigned>(matchPosition) << 4 | (matchLength - 2), 17);
      replaceCount = matchLength;
    }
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
  out.bits(0, 13);
  out.bits(0, 24);
  return out.bytes;
}

struct Method {
  const char *name;
  Bytes (*plain)(const Bytes &);
};

const Method kMethods[] = {{"lzss", plainLzss}};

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
       for (BYTE &byte : bytes) byte = "ab"[engine() % 2];
       return bytes;
     }},
};

// Around the longest matches (17, 60), the window and ring (4096) and their
// wrap more than once.
const size_t kSizes[] = {0, 1, 2, 3, 17, 18, 59, 60, 61, 4095, 4096, 4097, 4113, 4114, 8192, 8209, 40000};

TEST(CompressorsAgreeWithPlainOnes, SameBytesForEveryKindAndSize) {
  for (const Method &method : kMethods) {
    const Codec &codec = codecNamed(method.name);
    for (const Kind &kind : kKinds) {
      for (size_t size : kSizes) {
        SCOPED_TRACE(std::string(method.name) + " of " + std::to_string(size) + " bytes of " + kind.name);
        const Bytes input = kind.make(size, static_cast<uint32_t>(size + 11));
        const Bytes packed = compressWith(codec, input);
        EXPECT_TRUE(packed == method.plain(input));
        EXPECT_EQ(VRXpaksize, packed.size());
      }
    }
  }
}

}  // namespace
