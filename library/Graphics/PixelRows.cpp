// Pixel-run kernels: the plain forms one pixel at a time, the SSSE3 forms
// eight (five for the swap) with byte shuffles, the AVX2 forms sixteen, and
// the palette lookups in AVX-512 thirty-two by word permutes; each vector form
// hands what is left to the next narrower one. A vector step may load a few bytes past its own pixels and store a few
// junk bytes that the next step overwrites, so it runs only while more pixels
// follow; in place, its stores stay behind the bytes it has loaded.
#include "PixelRows.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <functional>

namespace vrx {
namespace {

inline void storeWord(BYTE *at, unsigned word) {
  at[0] = static_cast<BYTE>(word);
  at[1] = static_cast<BYTE>(word >> 8);
}

void packBgrPlain(const BYTE *pixels, BYTE *words, size_t count) {
  for (size_t k = 0; k < count; ++k, pixels += 3, words += 2)
    storeWord(words, (pixels[0] >> 3) | ((pixels[1] >> 3) << 5) | ((pixels[2] >> 3) << 10));
}

void packRgbPlain(const BYTE *pixels, BYTE *words, size_t count) {
  for (size_t k = 0; k < count; ++k, pixels += 3, words += 2)
    storeWord(words, ((pixels[0] & 0xF8) << 7) | ((pixels[1] & 0xF8) << 2) | (pixels[2] >> 3));
}

void packRgbxPlain(const BYTE *pixels, BYTE *words, size_t count) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read and words stored little-endian");
  for (size_t k = 0; k < count; ++k) {
    uint32_t pixel;
    std::memcpy(&pixel, pixels + 4 * k, sizeof pixel);
    storeWord(words + 2 * k, ((pixel << 7) & 0x7C00) | ((pixel >> 6) & 0x03E0) | ((pixel >> 19) & 0x1F));
  }
}

void packGreyPlain(const BYTE *pixels, BYTE *words, size_t count) {
  for (size_t k = 0; k < count; ++k, pixels += 3, words += 2) {
    const unsigned grey = (pixels[0] + pixels[1] + pixels[2]) / 3;
    storeWord(words, ((grey & 0xF8) << 7) | ((grey & 0xF8) << 2) | (grey >> 3));
  }
}

void unpackBgrPlain(const BYTE *words, BYTE *pixels, size_t count) {
  for (size_t k = 0; k < count; ++k, words += 2, pixels += 3) {
    const unsigned c = words[0] | (words[1] << 8);
    pixels[0] = static_cast<BYTE>(c << 3);
    pixels[1] = static_cast<BYTE>((c >> 2) & 0xF8);
    pixels[2] = static_cast<BYTE>((c >> 7) & 0xF8);
  }
}

void swapRedBluePlain(BYTE *pixels, size_t count) {
  for (BYTE *end = pixels + 3 * count; pixels < end; pixels += 3) {
    const BYTE first = pixels[0];
    pixels[0] = pixels[2];
    pixels[2] = first;
  }
}

void lookupWordsPlain(const BYTE *indices, const WORD *table, BYTE *words, size_t count) {
  for (size_t k = 0; k < count; ++k) storeWord(words + 2 * k, table[indices[k]]);
}

void lookupNibbleWordsPlain(const BYTE *pairs, const WORD *table, BYTE *words, size_t count) {
  // Both words of each byte value at once.
  uint32_t both[256];
  for (unsigned byte = 0; byte < 256; ++byte) both[byte] = table[byte >> 4] | uint32_t{table[byte & 0x0F]} << 16;
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words are stored little-endian");
  for (size_t k = 0; k < count; ++k) std::memcpy(words + 4 * k, &both[pairs[k]], 4);
}

constexpr PixelRowKernels kPlain = {packBgrPlain,   packRgbPlain,     packRgbxPlain,    packGreyPlain,
                                    unpackBgrPlain, swapRedBluePlain, lookupWordsPlain, lookupNibbleWordsPlain};

// Inlined into the AVX2 forms, so that there the same instructions come in
// their AVX encoding: mixing in the older encoding after 256-bit work makes
// some processors stall.
#define VECTOR __attribute__((target("ssse3"), always_inline)) inline

// Eight pixels at `pixels` (and four bytes after them), each spread to the
// low three bytes of a 32-bit lane in the order the mask gives.
struct EightPixels {
  __m128i low;
  __m128i high;
};

VECTOR EightPixels spread(const BYTE *pixels, __m128i order) {
  return {_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels)), order),
          _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + 12)), order)};
}

// Lanes of blue | green << 8 | red << 16 to 5-5-5 words.
VECTOR __m128i packLanes(__m128i lanes) {
  return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(lanes, 3), _mm_set1_epi32(0x001F)),
                                   _mm_and_si128(_mm_srli_epi32(lanes, 6), _mm_set1_epi32(0x03E0))),
                      _mm_and_si128(_mm_srli_epi32(lanes, 9), _mm_set1_epi32(0x7C00)));
}

template <bool RedFirst>
VECTOR void packVector(const BYTE *pixels, BYTE *words, size_t count) {
  const __m128i order = RedFirst ? _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1)
                                 : _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  size_t done = 0;
  for (; done + 10 <= count; done += 8) {
    const EightPixels eight = spread(pixels + 3 * done, order);
    const __m128i packed = _mm_packs_epi32(packLanes(eight.low), packLanes(eight.high));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(words + 2 * done), packed);
  }
  (RedFirst ? packRgbPlain : packBgrPlain)(pixels + 3 * done, words + 2 * done, count - done);
}

VECTOR void packBgrVector(const BYTE *pixels, BYTE *words, size_t count) { packVector<false>(pixels, words, count); }
VECTOR void packRgbVector(const BYTE *pixels, BYTE *words, size_t count) { packVector<true>(pixels, words, count); }

VECTOR void packGreyVector(const BYTE *pixels, BYTE *words, size_t count) {
  // First and third samples in 16-bit lanes 0-3, second in 4-7; the sum of
  // the halves is each pixel's total.
  const __m128i outer = _mm_setr_epi8(0, -1, 3, -1, 6, -1, 9, -1, 1, -1, 4, -1, 7, -1, 10, -1);
  const __m128i third = _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  size_t done = 0;
  for (; done + 10 <= count; done += 8) {
    const BYTE *at = pixels + 3 * done;
    __m128i sums[2];
    for (int half = 0; half < 2; ++half) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 12 * half));
      const __m128i parts = _mm_add_epi16(_mm_shuffle_epi8(bytes, outer), _mm_shuffle_epi8(bytes, third));
      sums[half] = _mm_add_epi16(parts, _mm_srli_si128(parts, 8));
    }
    const __m128i total = _mm_unpacklo_epi64(sums[0], sums[1]);
    // total / 3 for totals up to 765: (total * 0xAAAB) >> 17.
    const __m128i grey = _mm_srli_epi16(_mm_mulhi_epu16(total, _mm_set1_epi16(static_cast<short>(0xAAAB))), 1);
    const __m128i packed = _mm_mullo_epi16(_mm_srli_epi16(grey, 3), _mm_set1_epi16(0x0421));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(words + 2 * done), packed);
  }
  packGreyPlain(pixels + 3 * done, words + 2 * done, count - done);
}

VECTOR void unpackBgrVector(const BYTE *words, BYTE *pixels, size_t count) {
  const __m128i compact = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  size_t done = 0;
  for (; done + 10 <= count; done += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i *>(words + 2 * done));
    BYTE *out = pixels + 3 * done;
    for (int half = 0; half < 2; ++half) {
      const __m128i c =
          half == 0 ? _mm_unpacklo_epi16(eight, _mm_setzero_si128()) : _mm_unpackhi_epi16(eight, _mm_setzero_si128());
      const __m128i lanes = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_slli_epi32(c, 3), _mm_set1_epi32(0xF8)),
                                                      _mm_and_si128(_mm_slli_epi32(c, 6), _mm_set1_epi32(0xF800))),
                                         _mm_and_si128(_mm_slli_epi32(c, 9), _mm_set1_epi32(0xF80000)));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 12 * half), _mm_shuffle_epi8(lanes, compact));
    }
  }
  unpackBgrPlain(words + 2 * done, pixels + 3 * done, count - done);
}

VECTOR void swapRedBlueVector(BYTE *pixels, size_t count) {
  // Five pixels and the first byte of the sixth, which stays as it is. Each
  // step loads the next sixteen bytes before storing over their first one,
  // so no load waits on a store it half overlaps.
  const __m128i swap = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  size_t done = 0;
  if (count >= 6) {
    __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels));
    for (; done + 11 <= count; done += 5) {
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + 3 * (done + 5)));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + 3 * done), _mm_shuffle_epi8(current, swap));
      current = next;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(pixels + 3 * done), _mm_shuffle_epi8(current, swap));
    done += 5;
  }
  swapRedBluePlain(pixels + 3 * done, count - done);
}

#undef VECTOR

constexpr PixelRowKernels kSsse3 = {packBgrVector,   packRgbVector,     packRgbxPlain,    packGreyVector,
                                    unpackBgrVector, swapRedBlueVector, lookupWordsPlain, lookupNibbleWordsPlain};

#define WIDE __attribute__((target("avx2")))

// Sixteen pixels spread as by `spread`, four to each 128-bit half.
WIDE inline __m256i loadFour(const BYTE *pixels, size_t lowAt, size_t highAt) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + lowAt))),
      _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + highAt)), 1);
}

WIDE inline __m256i packLanesWide(__m256i lanes) {
  return _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(lanes, 3), _mm256_set1_epi32(0x001F)),
                                         _mm256_and_si256(_mm256_srli_epi32(lanes, 6), _mm256_set1_epi32(0x03E0))),
                         _mm256_and_si256(_mm256_srli_epi32(lanes, 9), _mm256_set1_epi32(0x7C00)));
}

// Pixels 0-3 and 8-11 in the low halves, 4-7 and 12-15 in the high ones:
// putting the 64-bit quarters back in order.
constexpr int kQuartersInOrder = 0xD8;

template <bool RedFirst>
WIDE void packWide(const BYTE *pixels, BYTE *words, size_t count) {
  const __m128i order128 = RedFirst ? _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1)
                                    : _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m256i order = _mm256_broadcastsi128_si256(order128);
  size_t done = 0;
  for (; done + 18 <= count; done += 16) {
    const BYTE *at = pixels + 3 * done;
    const __m256i first = packLanesWide(_mm256_shuffle_epi8(loadFour(at, 0, 12), order));
    const __m256i second = packLanesWide(_mm256_shuffle_epi8(loadFour(at, 24, 36), order));
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(first, second), kQuartersInOrder);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(words + 2 * done), packed);
  }
  packVector<RedFirst>(pixels + 3 * done, words + 2 * done, count - done);
}

WIDE void packBgrWide(const BYTE *pixels, BYTE *words, size_t count) { packWide<false>(pixels, words, count); }
WIDE void packRgbWide(const BYTE *pixels, BYTE *words, size_t count) { packWide<true>(pixels, words, count); }

WIDE void packRgbxWide(const BYTE *pixels, BYTE *words, size_t count) {
  size_t done = 0;
  for (; done + 16 <= count; done += 16) {
    __m256i packed[2];
    for (int half = 0; half < 2; ++half) {
      const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixels + 4 * done + 32 * half));
      packed[half] =
          _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_slli_epi32(p, 7), _mm256_set1_epi32(0x7C00)),
                                          _mm256_and_si256(_mm256_srli_epi32(p, 6), _mm256_set1_epi32(0x03E0))),
                          _mm256_and_si256(_mm256_srli_epi32(p, 19), _mm256_set1_epi32(0x1F)));
    }
    // In place, both loads come before the store, which stays behind them.
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(words + 2 * done),
                        _mm256_permute4x64_epi64(_mm256_packus_epi32(packed[0], packed[1]), kQuartersInOrder));
  }
  packRgbxPlain(pixels + 4 * done, words + 2 * done, count - done);
}

WIDE void packGreyWide(const BYTE *pixels, BYTE *words, size_t count) {
  const __m256i outer =
      _mm256_broadcastsi128_si256(_mm_setr_epi8(0, -1, 3, -1, 6, -1, 9, -1, 1, -1, 4, -1, 7, -1, 10, -1));
  const __m256i third =
      _mm256_broadcastsi128_si256(_mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1));
  size_t done = 0;
  for (; done + 18 <= count; done += 16) {
    const BYTE *at = pixels + 3 * done;
    __m256i sums[2];
    for (int half = 0; half < 2; ++half) {
      const __m256i bytes = loadFour(at, 24 * half, 24 * half + 12);
      const __m256i parts = _mm256_add_epi16(_mm256_shuffle_epi8(bytes, outer), _mm256_shuffle_epi8(bytes, third));
      sums[half] = _mm256_add_epi16(parts, _mm256_srli_si256(parts, 8));
    }
    const __m256i total = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(sums[0], sums[1]), kQuartersInOrder);
    const __m256i grey = _mm256_srli_epi16(_mm256_mulhi_epu16(total, _mm256_set1_epi16(static_cast<short>(0xAAAB))), 1);
    const __m256i packed = _mm256_mullo_epi16(_mm256_srli_epi16(grey, 3), _mm256_set1_epi16(0x0421));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(words + 2 * done), packed);
  }
  packGreyVector(pixels + 3 * done, words + 2 * done, count - done);
}

WIDE void unpackBgrWide(const BYTE *words, BYTE *pixels, size_t count) {
  const __m256i compact =
      _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
  size_t done = 0;
  for (; done + 18 <= count; done += 16) {
    const __m256i sixteen = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(words + 2 * done));
    __m128i fours[4];
    for (int half = 0; half < 2; ++half) {
      // Pixels 0-3 and 8-11 from the low words, 4-7 and 12-15 from the high ones.
      const __m256i c = half == 0 ? _mm256_unpacklo_epi16(sixteen, _mm256_setzero_si256())
                                  : _mm256_unpackhi_epi16(sixteen, _mm256_setzero_si256());
      const __m256i lanes =
          _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_slli_epi32(c, 3), _mm256_set1_epi32(0xF8)),
                                          _mm256_and_si256(_mm256_slli_epi32(c, 6), _mm256_set1_epi32(0xF800))),
                          _mm256_and_si256(_mm256_slli_epi32(c, 9), _mm256_set1_epi32(0xF80000)));
      const __m256i bytes = _mm256_shuffle_epi8(lanes, compact);
      fours[half] = _mm256_castsi256_si128(bytes);
      fours[half + 2] = _mm256_extracti128_si256(bytes, 1);
    }
    // In order, so that each store's four junk bytes are overwritten by the next.
    BYTE *out = pixels + 3 * done;
    for (int four = 0; four < 4; ++four) _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 12 * four), fours[four]);
  }
  unpackBgrVector(words + 2 * done, pixels + 3 * done, count - done);
}

// The swap is bound by memory already: only its encoding changes.
WIDE void swapRedBlueWide(BYTE *pixels, size_t count) { swapRedBlueVector(pixels, count); }

constexpr PixelRowKernels kAvx2 = {packBgrWide,   packRgbWide,     packRgbxWide,     packGreyWide,
                                   unpackBgrWide, swapRedBlueWide, lookupWordsPlain, lookupNibbleWordsPlain};

#undef WIDE

// Table lookups by word permutes: a register holds 32 words, two of them the
// 64 one permute picks from.
#define WIDEST __attribute__((target("avx2,avx512f,avx512bw")))
// Some AVX-512 forms in GCC's headers start from a deliberately undefined
// register, which its flow analysis takes for an uninitialised value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

WIDEST void lookupWordsWidest(const BYTE *indices, const WORD *table, BYTE *words, size_t count) {
  __m512i quarters[8];
  for (int i = 0; i < 8; ++i) quarters[i] = _mm512_loadu_si512(table + 32 * i);
  size_t done = 0;
  for (; done + 32 <= count; done += 32) {
    const __m512i index = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(indices + done)));
    // Bits 0-5 pick within each 64 words, bits 6 and 7 which 64.
    __m512i picked[4];
    for (int i = 0; i < 4; ++i) picked[i] = _mm512_permutex2var_epi16(quarters[2 * i], index, quarters[2 * i + 1]);
    const __mmask32 bit6 = _mm512_test_epi16_mask(index, _mm512_set1_epi16(0x40));
    const __mmask32 bit7 = _mm512_test_epi16_mask(index, _mm512_set1_epi16(0x80));
    const __m512i low = _mm512_mask_blend_epi16(bit6, picked[0], picked[1]);
    const __m512i high = _mm512_mask_blend_epi16(bit6, picked[2], picked[3]);
    _mm512_storeu_si512(words + 2 * done, _mm512_mask_blend_epi16(bit7, low, high));
  }
  lookupWordsPlain(indices + done, table, words + 2 * done, count - done);
}

WIDEST void lookupNibbleWordsWidest(const BYTE *pairs, const WORD *table, BYTE *words, size_t count) {
  const __m512i sixteen = _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(table)));
  size_t done = 0;
  for (; done + 16 <= count; done += 16) {
    // Each byte to a 32-bit lane whose low word is its high four bits, the first pixel.
    const __m512i bytes = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(pairs + done)));
    const __m512i index = _mm512_or_si512(_mm512_srli_epi32(bytes, 4),
                                          _mm512_slli_epi32(_mm512_and_si512(bytes, _mm512_set1_epi32(0x0F)), 16));
    _mm512_storeu_si512(words + 4 * done, _mm512_permutexvar_epi16(index, sixteen));
  }
  lookupNibbleWordsPlain(pairs + done, table, words + 4 * done, count - done);
}

constexpr PixelRowKernels kAvx512 = {packBgrWide,   packRgbWide,     packRgbxWide,      packGreyWide,
                                     unpackBgrWide, swapRedBlueWide, lookupWordsWidest, lookupNibbleWordsWidest};

#pragma GCC diagnostic pop
#undef WIDEST

}  // namespace

const PixelRowKernels *pixelRowKernelsAt(PixelRowLevel level) {
  switch (level) {
    case PixelRowLevel::plain: return &kPlain;
    case PixelRowLevel::ssse3: return __builtin_cpu_supports("ssse3") ? &kSsse3 : nullptr;
    case PixelRowLevel::avx2: return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr;
    case PixelRowLevel::avx512:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                 ? &kAvx512
                 : nullptr;
  }
  return nullptr;
}

const PixelRowKernels &pixelRowKernels() {
  static const PixelRowKernels &chosen = [] {
    for (PixelRowLevel level : {PixelRowLevel::avx512, PixelRowLevel::avx2, PixelRowLevel::ssse3})
      if (const PixelRowKernels *kernels = pixelRowKernelsAt(level)) return std::cref(*kernels);
    return std::cref(kPlain);
  }();
  return chosen;
}

}  // namespace vrx
