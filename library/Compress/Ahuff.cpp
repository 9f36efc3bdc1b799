/* Adaptive Huffman coding.

   Stream: 'd', then the code of every byte in a tree that both sides update
   the same way after each symbol; a byte not yet in the tree goes out as the
   escape code and the byte in 8 bits. Six end codes close the stream. The
   tree keeps the sibling property (weights never rise with the index) and
   is rebuilt with halved weights when the root weight reaches 0x8000. */
#include "bitio.h"
#include "bounded.h"

#include <cstring>

namespace {

constexpr int kEndOfStream = 256;
constexpr int kEscape = 257;
constexpr int kSymbolCount = 258;
constexpr int kNodeCount = 2 * kSymbolCount - 1;
constexpr int kRoot = 0;
constexpr int kNone = -1;
constexpr unsigned kMaxWeight = 0x8000;
constexpr int kEndCodeRepeats = 6;
constexpr BYTE kSignature = 0x64;

struct Node {
  unsigned weight;
  int parent;
  int childIsLeaf;
  int child;  // first child of an inner node (the second follows), or a leaf's symbol
};

struct Tree {
  int leaf[kSymbolCount];
  int nextFree;
  Node nodes[kNodeCount];
};

Tree tree;

void startTree() {
  for (int &link : tree.leaf) link = kNone;
  tree.nodes[kRoot] = Node{2, kNone, 0, 1};
  tree.nodes[1] = Node{1, kRoot, 1, kEndOfStream};
  tree.nodes[2] = Node{1, kRoot, 1, kEscape};
  tree.leaf[kEndOfStream] = 1;
  tree.leaf[kEscape] = 2;
  tree.nextFree = 3;
}

/* The lightest leaf splits into itself and a new leaf of weight 0. */
void addSymbol(int symbol) {
  const int lightest = tree.nextFree - 1;
  const int copy = tree.nextFree;
  const int added = tree.nextFree + 1;
  tree.nextFree += 2;
  tree.nodes[copy] = tree.nodes[lightest];
  tree.nodes[copy].parent = lightest;
  tree.leaf[tree.nodes[copy].child] = copy;
  tree.nodes[lightest].child = copy;
  tree.nodes[lightest].childIsLeaf = 0;
  tree.nodes[added] = Node{0, lightest, 1, symbol};
  tree.leaf[symbol] = added;
}

void pointBackLinksTo(int from, int to) {
  const Node &node = tree.nodes[from];
  if (node.childIsLeaf) {
    tree.leaf[node.child] = to;
  } else {
    tree.nodes[node.child].parent = to;
    tree.nodes[node.child + 1].parent = to;
  }
}

void swapNodes(int i, int j) {
  pointBackLinksTo(i, j);
  pointBackLinksTo(j, i);
  Node moved = tree.nodes[i];
  tree.nodes[i] = tree.nodes[j];
  tree.nodes[i].parent = moved.parent;
  moved.parent = tree.nodes[j].parent;
  tree.nodes[j] = moved;
}

void rebuildTree() {
  Node *nodes = tree.nodes;
  int j = tree.nextFree - 1;
  for (int i = j; i >= kRoot; --i) {
    if (nodes[i].childIsLeaf) {
      nodes[j] = nodes[i];
      nodes[j].weight = (nodes[j].weight + 1) / 2;
      --j;
    }
  }
  for (int i = tree.nextFree - 2; j >= kRoot; i -= 2, --j) {
    const unsigned weight = nodes[i].weight + nodes[i + 1].weight;
    int k = j + 1;
    while (weight < nodes[k].weight) ++k;
    --k;
    std::memmove(&nodes[j], &nodes[j + 1], static_cast<size_t>(k - j) * sizeof(Node));
    nodes[k].weight = weight;
    nodes[k].childIsLeaf = 0;
    nodes[k].child = i;
  }
  for (int i = tree.nextFree - 1; i >= kRoot; --i) pointBackLinksTo(i, i);
}

void updateModel(int symbol) {
  if (tree.nodes[kRoot].weight == kMaxWeight) rebuildTree();
  int current = tree.leaf[symbol];
  while (current != kNone) {
    const unsigned weight = ++tree.nodes[current].weight;
    int target = current;
    while (target > kRoot + 1 && tree.nodes[target - 1].weight < weight) --target;
    if (target != current) {
      swapNodes(current, target);
      current = target;
    }
    current = tree.nodes[current].parent;
  }
}

/* Bits from the leaf up: 1 for an even node, 0 for an odd one; the bit next
   to the root goes out first. */
void encodeSymbol(compress::BitWriter &out, int symbol) {
  int current = tree.leaf[symbol];
  if (current == kNone) current = tree.leaf[kEscape];
  uint64_t code = 0;
  unsigned depth = 0;
  for (; current != kRoot; current = tree.nodes[current].parent, ++depth)
    if ((current & 1) == 0) code |= uint64_t{1} << depth;
  out.putBits(code, depth);
  if (tree.leaf[symbol] == kNone) {
    out.putBits(static_cast<unsigned>(symbol), 8);
    addSymbol(symbol);
  }
}

}  // namespace

int VRXCompress_ahuff(const BYTE *source, BYTE *dest, int len) {
  compress::BitWriter out;
  out.start(dest);
  out.putByte(kSignature);
  startTree();
  for (int i = 0; i < len; ++i) {
    encodeSymbol(out, source[i]);
    updateModel(source[i]);
  }
  encodeSymbol(out, kEndOfStream);
  // The partial last byte is dropped, but never at the cost of the first end code.
  const uint64_t firstEndBits = uint64_t{out.written} * 8 + (8 - out.freeBits);
  for (int repeat = 1; repeat < kEndCodeRepeats; ++repeat) encodeSymbol(out, kEndOfStream);
  if (uint64_t{out.written} * 8 < firstEndBits) out.putBits(0, out.freeBits);
  out.publish();
  return static_cast<int>(out.written);
}

namespace {

int expand(const BYTE *source, size_t sourceLength, BYTE *dest, size_t capacity) {
  if (sourceLength == 0 || source[0] != kSignature) return -1;
  compress::BitReader in;
  in.start(source + 1, sourceLength - 1);
  startTree();
  size_t count = 0;
  int result = -1;
  for (;;) {
    int node = kRoot;
    while (!tree.nodes[node].childIsLeaf) node = tree.nodes[node].child + static_cast<int>(in.getBit());
    int symbol = tree.nodes[node].child;
    if (symbol == kEscape) {
      symbol = static_cast<int>(in.getBits(8));
      if (tree.leaf[symbol] != kNone) break;  // an escape for a known byte: damage
      addSymbol(symbol);
    }
    if (in.failed) break;
    if (symbol == kEndOfStream) {
      result = static_cast<int>(count);
      break;
    }
    if (count == capacity) break;
    dest[count++] = static_cast<BYTE>(symbol);
    updateModel(symbol);
  }
  in.publish();
  return result;
}

}  // namespace

int compress::expandAhuff(const BYTE *source, int sourceLength, BYTE *dest, int destCapacity) {
  if (sourceLength < 0 || destCapacity < 0) return -1;
  return expand(source, static_cast<size_t>(sourceLength), dest, static_cast<size_t>(destCapacity));
}

int VRXExpand_ahuff(const BYTE *source, BYTE *dest) { return expand(source, SIZE_MAX, dest, SIZE_MAX); }
