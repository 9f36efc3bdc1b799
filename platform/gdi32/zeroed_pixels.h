// Storage for the pixels of surfaces and bitmaps, which start black. Large
// blocks are fresh pages from the system, zero until first written, so a
// bitmap that is made and never drawn on costs no pass over its memory; the
// pages of one that is drawn on are zeroed as they are first touched.
#ifndef WINLAYER_GDI32_ZEROED_PIXELS_H
#define WINLAYER_GDI32_ZEROED_PIXELS_H

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace winlayer::gdi {

template <class T>
struct ZeroedBlocks {
  using value_type = T;
  // Below this a block comes from the heap, where clearing it is cheaper
  // than mapping pages.
  static constexpr size_t kMappedBytes = size_t{256} << 10;

  ZeroedBlocks() = default;
  template <class U>
  ZeroedBlocks(const ZeroedBlocks<U> &) noexcept {}

  T *allocate(size_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    const size_t bytes = count * sizeof(T);
    void *block = bytes >= kMappedBytes
                      ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                      : std::calloc(count, sizeof(T));
    if (block == MAP_FAILED || block == nullptr) throw std::bad_alloc();
    return static_cast<T *>(block);
  }
  void deallocate(T *block, size_t count) noexcept {
    const size_t bytes = count * sizeof(T);
    if (bytes >= kMappedBytes)
      munmap(block, bytes);
    else
      std::free(block);
  }

  // An element made without a value keeps the zero its block started with.
  // That holds because a store only ever grows into a new block: pixel
  // stores are made whole or assigned, never shrunk and regrown in place.
  template <class U>
  void construct(U *) noexcept {}
  template <class U, class... Arguments>
  void construct(U *at, Arguments &&...arguments) {
    ::new (static_cast<void *>(at)) U(std::forward<Arguments>(arguments)...);
  }

  friend bool operator==(const ZeroedBlocks &, const ZeroedBlocks &) noexcept { return true; }
  friend bool operator!=(const ZeroedBlocks &, const ZeroedBlocks &) noexcept { return false; }
};

// 0x00RRGGBB pixels; `PixelStore(count)` is `count` black pixels.
using PixelStore = std::vector<uint32_t, ZeroedBlocks<uint32_t>>;

}  // namespace winlayer::gdi

#endif
