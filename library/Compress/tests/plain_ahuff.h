// The adaptive Huffman tree in its plainest form: one record per node, the
// run of equal weights found by stepping back one node at a time, codes
// walked one node at a time. The compressor and expander tests hold the
// library's coder to it bit for bit.
#ifndef VRX_COMPRESS_TESTS_PLAIN_AHUFF_H
#define VRX_COMPRESS_TESTS_PLAIN_AHUFF_H

#include <array>
#include <cstring>
#include <vector>

namespace plainahuff {

constexpr int kEndOfStream = 256;
constexpr int kEscape = 257;
constexpr int kNone = -1;

class Tree {
 public:
  Tree() {
    leaf_.fill(kNone);
    nodes_[0] = Node{2, kNone, false, 1};
    nodes_[1] = Node{1, 0, true, kEndOfStream};
    nodes_[2] = Node{1, 0, true, kEscape};
    leaf_[kEndOfStream] = 1;
    leaf_[kEscape] = 2;
  }

  bool known(int symbol) const { return leaf_[static_cast<size_t>(symbol)] != kNone; }

  // The symbol's code (the escape's when unknown), root side first.
  std::vector<int> code(int symbol) const {
    std::vector<int> bits;
    for (int node = leaf_[static_cast<size_t>(known(symbol) ? symbol : kEscape)]; node != 0; node = at(node).parent)
      bits.insert(bits.begin(), (node & 1) == 0 ? 1 : 0);
    return bits;
  }

  // Decoding: from the root, one bit a step, until a leaf gives its symbol.
  static constexpr int root() { return 0; }
  bool isLeaf(int node) const { return at(node).leaf; }
  int step(int node, int bit) const { return at(node).child + bit; }
  int symbolAt(int node) const { return at(node).child; }

  void add(int symbol) {
    const int lightest = nextFree_ - 1, copy = nextFree_, added = nextFree_ + 1;
    nextFree_ += 2;
    at(copy) = at(lightest);
    at(copy).parent = lightest;
    leaf_[static_cast<size_t>(at(copy).child)] = copy;
    at(lightest).child = copy;
    at(lightest).leaf = false;
    at(added) = Node{0, lightest, true, symbol};
    leaf_[static_cast<size_t>(symbol)] = added;
  }

  void update(int symbol) {
    if (at(0).weight == 0x8000) rebuild();
    for (int current = leaf_[static_cast<size_t>(symbol)]; current != kNone; current = at(current).parent) {
      const unsigned weight = ++at(current).weight;
      int target = current;
      while (target > 1 && at(target - 1).weight < weight) --target;
      if (target != current) {
        swap(current, target);
        current = target;
      }
    }
  }

 private:
  struct Node {
    unsigned weight;
    int parent;
    bool leaf;
    int child;  // first child, or the leaf's symbol
  };

  Node &at(int node) { return nodes_[static_cast<size_t>(node)]; }
  const Node &at(int node) const { return nodes_[static_cast<size_t>(node)]; }

  void linkChildrenTo(int from, int to) {
    if (at(from).leaf) {
      leaf_[static_cast<size_t>(at(from).child)] = to;
    } else {
      at(at(from).child).parent = to;
      at(at(from).child + 1).parent = to;
    }
  }

  void swap(int i, int j) {
    linkChildrenTo(i, j);
    linkChildrenTo(j, i);
    std::swap(at(i).weight, at(j).weight);
    std::swap(at(i).leaf, at(j).leaf);
    std::swap(at(i).child, at(j).child);
  }

  // Leaves with halved weights to the end, then the inner nodes rebuilt
  // from the bottom, each inserted after the nodes at least as heavy.
  void rebuild() {
    int j = nextFree_ - 1;
    for (int i = j; i >= 0; --i)
      if (at(i).leaf) {
        at(j) = at(i);
        at(j).weight = (at(j).weight + 1) / 2;
        --j;
      }
    for (int i = nextFree_ - 2; j >= 0; i -= 2, --j) {
      const unsigned weight = at(i).weight + at(i + 1).weight;
      int k = j + 1;
      while (weight < at(k).weight) ++k;
      --k;
      for (int m = j; m < k; ++m) {
        at(m).weight = at(m + 1).weight;
        at(m).leaf = at(m + 1).leaf;
        at(m).child = at(m + 1).child;
      }
      at(k).weight = weight;
      at(k).leaf = false;
      at(k).child = i;
    }
    for (int i = nextFree_ - 1; i >= 0; --i) linkChildrenTo(i, i);
  }

  std::array<Node, 515> nodes_{};
  std::array<int, 258> leaf_{};
  int nextFree_ = 3;
};

}  // namespace plainahuff

#endif
