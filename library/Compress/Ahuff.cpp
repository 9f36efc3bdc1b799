/* Adaptive Huffman coding.

   Stream: 'd', then the code of every byte in a tree that both sides update
   the same way after each symbol; a byte not yet in the tree goes out as the
   escape code and the byte in 8 bits. Six end codes close the stream. The
   tree keeps the sibling property (weights never rise with the index) and
   is rebuilt with halved weights when the root weight reaches 0x8000. */
#include "bitio.h"
#include "bounded.h"

#include <cstring>
#include <utility>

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

/* The tree in parallel arrays indexed by node, so that the walks and the
   searches of a weight touch only the array they need. `down` holds an inner
   node's first child (the second follows) or, for a leaf, ~symbol. */
struct Tree {
  int leaf[kSymbolCount];
  int nextFree;
  unsigned weight[kNodeCount];
  int parent[kNodeCount];
  int down[kNodeCount];
};

Tree tree;

void startTree() {
  for (int &link : tree.leaf) link = kNone;
  tree.weight[kRoot] = 2, tree.parent[kRoot] = kNone, tree.down[kRoot] = 1;
  tree.weight[1] = 1, tree.parent[1] = kRoot, tree.down[1] = ~kEndOfStream;
  tree.weight[2] = 1, tree.parent[2] = kRoot, tree.down[2] = ~kEscape;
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
  tree.weight[copy] = tree.weight[lightest];
  tree.down[copy] = tree.down[lightest];
  tree.parent[copy] = lightest;
  tree.leaf[~tree.down[copy]] = copy;
  tree.down[lightest] = copy;
  tree.weight[added] = 0;
  tree.parent[added] = lightest;
  tree.down[added] = ~symbol;
  tree.leaf[symbol] = added;
}

void pointBackLinksTo(int from, int to) {
  const int down = tree.down[from];
  if (down < 0) {
    tree.leaf[~down] = to;
  } else {
    tree.parent[down] = to;
    tree.parent[down + 1] = to;
  }
}

/* Nodes trade places with their subtrees; each place keeps its parent. */
void swapNodes(int i, int j) {
  pointBackLinksTo(i, j);
  pointBackLinksTo(j, i);
  std::swap(tree.weight[i], tree.weight[j]);
  std::swap(tree.down[i], tree.down[j]);
}

void rebuildTree() {
  unsigned *weight = tree.weight;
  int *down = tree.down;
  int j = tree.nextFree - 1;
  for (int i = j; i >= kRoot; --i) {
    if (down[i] < 0) {
      weight[j] = (weight[i] + 1) / 2;
      down[j] = down[i];
      --j;
    }
  }
  for (int i = tree.nextFree - 2; j >= kRoot; i -= 2, --j) {
    const unsigned sum = weight[i] + weight[i + 1];
    int k = j + 1;
    while (sum < weight[k]) ++k;
    --k;
    std::memmove(&weight[j], &weight[j + 1], static_cast<size_t>(k - j) * sizeof *weight);
    std::memmove(&down[j], &down[j + 1], static_cast<size_t>(k - j) * sizeof *down);
    weight[k] = sum;
    down[k] = i;
  }
  for (int i = tree.nextFree - 1; i >= kRoot; --i) pointBackLinksTo(i, i);
}

/* The first node below the root, at or before `last`, lighter than `weight`.
   Weights never rise with the index, so the lighter nodes before `last` form
   one run ending there: it is found by doubling steps back from its end,
   then halving the last step. */
int firstLighter(int last, unsigned weight) {
  const unsigned *weights = tree.weight;
  int lighter = last;   // known lighter
  int heavier = kRoot;  // known not lighter (the root never is)
  for (int step = 1;; step *= 2) {
    const int probe = lighter - step;
    if (probe <= kRoot) break;
    if (weights[probe] >= weight) {
      heavier = probe;
      break;
    }
    lighter = probe;
  }
  while (lighter - heavier > 1) {
    const int middle = heavier + (lighter - heavier) / 2;
    if (weights[middle] < weight)
      lighter = middle;
    else
      heavier = middle;
  }
  return lighter;
}

/* Where the run of each weight began when last seen: a hint, trusted only
   once checked, so that it needs no setting up and may be stale. */
uint16_t runStart[kMaxWeight];

/* Where the run of `weight`, the weight of `current - 1`, begins: its first
   node below the root. Kept out of line, as the climbs that call it rarely do
   and run faster without it inside. */
__attribute__((noinline)) int startOfRun(int current, unsigned weight) {
  const unsigned *weights = tree.weight;
  int start = runStart[weight];
  if (start < 1 || start >= current || weights[start] != weight || (start > 1 && weights[start - 1] == weight))
    start = firstLighter(current - 1, weight + 1);
  runStart[weight] = static_cast<uint16_t>(start + 1);  // the node at `start` is about to gain one
  return start;
}

/* `current`, below the root, gained one in its place: if it began the run of
   its old weight, that run now begins after it. */
void keepRunStart(int current, unsigned weight) { runStart[weight - 1] = static_cast<uint16_t>(current + 1); }

/* Each node on the way up gains one and moves ahead of the nodes that it
   now outweighs, which keeps the weights in order. */
__attribute__((noinline)) void climbFrom(int current) {
  unsigned *weights = tree.weight;
  while (current != kRoot) {
    const unsigned weight = ++weights[current];
    if (current > kRoot + 1 && weights[current - 1] < weight) {
      const int target = startOfRun(current, weight - 1);
      swapNodes(current, target);
      current = target;
    } else {
      keepRunStart(current, weight);
    }
    current = tree.parent[current];
  }
  ++weights[kRoot];
}

void updateModel(int symbol) {
  if (tree.weight[kRoot] == kMaxWeight) rebuildTree();
  climbFrom(tree.leaf[symbol]);
}

/* updateModel for a symbol whose code was just walked: `path` holds the
   `depth` nodes below the root, top first, ending at the symbol's leaf. Until
   a node has to move, the way up is that path read backwards, so the climb
   needs no parent links; after a move it goes on from the new place. */
void updateAlong(int symbol, const int *path, int depth) {
  if (tree.weight[kRoot] == kMaxWeight) {
    updateModel(symbol);
    return;
  }
  unsigned *weights = tree.weight;
  for (int k = depth - 1; k >= 0; --k) {
    const int current = path[k];
    const unsigned weight = ++weights[current];
    if (current > kRoot + 1 && weights[current - 1] < weight) {
      const int target = startOfRun(current, weight - 1);
      swapNodes(current, target);
      climbFrom(tree.parent[target]);
      return;
    }
    keepRunStart(current, weight);
  }
  ++weights[kRoot];
}

/* The nodes of one code below the root, top first: the encoder fills them
   from the end, the decoder from the start. */
struct Path {
  int nodes[kNodeCount];
};

/* Bits from the leaf up: 1 for an even node, 0 for an odd one; the bit next
   to the root goes out first. Returns the code's length; its nodes end the
   path. */
int encodeSymbol(compress::BitWriter &out, int symbol, Path &path) {
  int current = tree.leaf[symbol];
  if (current == kNone) current = tree.leaf[kEscape];
  uint64_t code = 0;
  int depth = 0;
  for (; current != kRoot; current = tree.parent[current], ++depth) {
    path.nodes[kNodeCount - 1 - depth] = current;
    code |= uint64_t(~current & 1) << depth;
  }
  out.putBits(code, static_cast<unsigned>(depth));
  if (tree.leaf[symbol] == kNone) {
    out.putBits(static_cast<unsigned>(symbol), 8);
    addSymbol(symbol);
    return 0;
  }
  return depth;
}

/* Codes a byte already in the tree and updates the model in one climb from
   its leaf: the code's bits are the places on the way up, so each node can
   gain its one as its bit is taken. Where a node has to move, the rest of
   the code is read first, before the move changes any link. */
void codeAndClimb(compress::BitWriter &out, int current) {
  unsigned *weights = tree.weight;
  const int *parents = tree.parent;
  uint64_t code = 0;
  int depth = 0;
  for (; current != kRoot; current = parents[current]) {
    code |= uint64_t(~current & 1) << depth++;
    const unsigned weight = ++weights[current];
    if (current > kRoot + 1 && weights[current - 1] < weight) {
      for (int above = parents[current]; above != kRoot; above = parents[above])
        code |= uint64_t(~above & 1) << depth++;
      out.putBits(code, static_cast<unsigned>(depth));
      const int target = startOfRun(current, weight - 1);
      swapNodes(current, target);
      climbFrom(tree.parent[target]);
      return;
    }
    keepRunStart(current, weight);
  }
  ++weights[kRoot];
  out.putBits(code, static_cast<unsigned>(depth));
}

}  // namespace

int VRXCompress_ahuff(const BYTE *source, BYTE *dest, int len) {
  compress::BitWriter out;
  out.start(dest);
  out.putByte(kSignature);
  startTree();
  Path path;
  for (int i = 0; i < len; ++i) {
    const int symbol = source[i];
    if (tree.leaf[symbol] != kNone && tree.weight[kRoot] != kMaxWeight) {
      codeAndClimb(out, tree.leaf[symbol]);
      continue;
    }
    // A byte new to the tree is coded along the escape's path.
    const int depth = encodeSymbol(out, symbol, path);
    if (depth == 0)
      updateModel(symbol);
    else
      updateAlong(symbol, path.nodes + kNodeCount - depth, depth);
  }
  encodeSymbol(out, kEndOfStream, path);
  // The partial last byte is dropped, but never at the cost of the first end code.
  const uint64_t firstEndBits = out.bitCount();
  for (int repeat = 1; repeat < kEndCodeRepeats; ++repeat) encodeSymbol(out, kEndOfStream, path);
  if (out.bitCount() / 8 * 8 < firstEndBits) out.padToByte();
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
  Path path;
  for (;;) {
    int depth = 0;
    int down = tree.down[kRoot];
    // A byte is taken only when its first bit is wanted: the unbounded
    // expander does not know where its input ends.
    while (down >= 0) {
      const int node = down + static_cast<int>(in.getBit());
      path.nodes[depth++] = node;
      down = tree.down[node];
    }
    int symbol = ~down;
    bool added = false;
    if (symbol == kEscape) {
      symbol = static_cast<int>(in.getBits(8));
      if (tree.leaf[symbol] != kNone) break;  // an escape for a known byte: damage
      addSymbol(symbol);
      added = true;
    }
    if (in.failed) break;
    if (symbol == kEndOfStream) {
      result = static_cast<int>(count);
      break;
    }
    if (count == capacity) break;
    dest[count++] = static_cast<BYTE>(symbol);
    // A byte new to the tree came along the escape's path.
    if (added)
      updateModel(symbol);
    else
      updateAlong(symbol, path.nodes, depth);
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
