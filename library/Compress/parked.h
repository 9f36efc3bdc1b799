/* Large working blocks that each thread keeps between calls of a coder: a
   fresh block of a few hundred KB costs page faults on every call, and most
   calls are short. */
#ifndef VRX_COMPRESS_PARKED_H
#define VRX_COMPRESS_PARKED_H

#include <cstdlib>
#include <utility>

namespace compress {

/* One parked block of type Block per thread, freed when the thread ends.
   Blocks come from malloc; a caller owns what it takes until it parks it. */
template <typename Block>
class Parked {
 public:
  /* The block this thread parked, or null. */
  static Block *take() { return std::exchange(slot().block, nullptr); }
  /* Keeps the block for the next call, or frees it when one is kept already. */
  static void park(Block *block) {
    Slot &kept = slot();
    if (kept.block == nullptr)
      kept.block = block;
    else
      std::free(block);
  }

 private:
  struct Slot {
    Block *block = nullptr;
    ~Slot() { std::free(block); }
  };
  static Slot &slot() {
    thread_local Slot kept;
    return kept;
  }
};

}  // namespace compress

#endif
