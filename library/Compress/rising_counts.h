/* Cumulative counts that never fall with the index, kept in two levels: the
   count at the start of each block of sixteen, and each count's rise within
   its block. Adding one to every count from an index on then changes one
   block and the list of starts, a few vector steps instead of a walk over
   all of them, and finding how many counts are at most a value reads the
   starts and one block. Counts must stay within 0..0x7FFF. */
#ifndef VRX_COMPRESS_RISING_COUNTS_H
#define VRX_COMPRESS_RISING_COUNTS_H

#include <emmintrin.h>

#include <cstdint>

namespace compress {

template <int N>
class RisingCounts {
 public:
  static constexpr int kBlocks = (N + 15) / 16;

  uint32_t operator[](int i) const { return static_cast<uint32_t>(start_[i >> 4]) + static_cast<uint32_t>(rise_[i]); }

  void assign(const uint32_t *counts) {
    for (int block = 0; block < kStartLanes; ++block) start_[block] = 0;
    for (int i = 0; i < kBlocks * 16; ++i) rise_[i] = 0;
    for (int block = 0; block < kBlocks; ++block) start_[block] = static_cast<int16_t>(counts[block * 16]);
    for (int i = 0; i < N; ++i) rise_[i] = static_cast<int16_t>(counts[i] - counts[i & ~15]);
  }

  void copyTo(uint32_t *counts) const {
    for (int i = 0; i < N; ++i) counts[i] = (*this)[i];
  }

  /* Adds one to the counts from `first` (below N) on. The first count of a
     block stays in the starts, so a rise of 0 marks every block's start. */
  void addOneFrom(int first) {
    const int block = first >> 4;
    const int within = first & 15;
    const int riseFrom = within == 0 ? 16 : within;
    const int startFrom = within == 0 ? block : block + 1;
    __m128i *rise = reinterpret_cast<__m128i *>(rise_ + block * 16);
    const __m128i riseLimit = _mm_set1_epi16(static_cast<int16_t>(riseFrom - 1));
    // Lanes past the limit compare as -1 and subtracting -1 adds one.
    rise[0] = _mm_sub_epi16(rise[0], _mm_cmpgt_epi16(lanes(0), riseLimit));
    rise[1] = _mm_sub_epi16(rise[1], _mm_cmpgt_epi16(lanes(8), riseLimit));
    const __m128i startLimit = _mm_set1_epi16(static_cast<int16_t>(startFrom - 1));
    __m128i *start = reinterpret_cast<__m128i *>(start_);
    for (int v = 0; v < kStartLanes / 8; ++v)
      start[v] = _mm_sub_epi16(start[v], _mm_cmpgt_epi16(lanes(8 * v), startLimit));
  }

  /* How many of the counts are at most x (x within 0..0x7FFF). */
  int countAtMost(uint32_t x) const {
    const __m128i value = _mm_set1_epi16(static_cast<int16_t>(x));
    const __m128i *start = reinterpret_cast<const __m128i *>(start_);
    // Two mask bits a lane; the lanes at most x come first, the padding
    // lanes past the sentinel do not matter.
    uint64_t above = uint64_t{1} << (2 * kBlocks);
    for (int v = 0; v < kStartLanes / 8; ++v)
      above |= static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpgt_epi16(start[v], value))) << (16 * v);
    const int blocks = __builtin_ctzll(above) / 2;
    if (blocks == 0) return 0;
    const int block = blocks - 1;
    const __m128i rest = _mm_set1_epi16(static_cast<int16_t>(x - static_cast<uint32_t>(start_[block])));
    const __m128i *rise = reinterpret_cast<const __m128i *>(rise_ + block * 16);
    const __m128i higher = _mm_packs_epi16(_mm_cmpgt_epi16(rise[0], rest), _mm_cmpgt_epi16(rise[1], rest));
    const int inBlock = N - block * 16 < 16 ? N - block * 16 : 16;
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(higher)) | (1u << inBlock);
    return block * 16 + __builtin_ctz(mask);
  }

 private:
  static constexpr int kStartLanes = (kBlocks + 7) / 8 * 8;
  static_assert(kStartLanes <= 32, "the starts' mask bits fit 64 bits");

  static __m128i lanes(int first) {
    return _mm_add_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), _mm_set1_epi16(static_cast<int16_t>(first)));
  }

  alignas(16) int16_t start_[kStartLanes];
  alignas(16) int16_t rise_[kBlocks * 16];
};

}  // namespace compress

#endif
