// Pixel-run kernels: the plain forms one pixel at a time, the vector forms
// eight (five for the swap) with SSSE3 byte shuffles, finishing with the plain
// form. A vector step may load a few bytes past its own pixels and store a few
// junk bytes that the next step overwrites, so it runs only while more pixels
// follow; in place, its stores stay behind the bytes it has loaded.
#include "PixelRows.h"

#include <tmmintrin.h>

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

constexpr PixelRowKernels kPlain = {packBgrPlain, packRgbPlain, packGreyPlain, unpackBgrPlain, swapRedBluePlain};

#define VECTOR __attribute__((target("ssse3")))

// Eight pixels at `pixels` (and four bytes after them), each spread to the
// low three bytes of a 32-bit lane in the order the mask gives.
struct EightPixels {
  __m128i low;
  __m128i high;
};

VECTOR inline EightPixels spread(const BYTE *pixels, __m128i order) {
  return {_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels)), order),
          _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + 12)), order)};
}

// Lanes of blue | green << 8 | red << 16 to 5-5-5 words.
VECTOR inline __m128i packLanes(__m128i lanes) {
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
      const __m128i c = half == 0 ? _mm_unpacklo_epi16(eight, _mm_setzero_si128())
                                  : _mm_unpackhi_epi16(eight, _mm_setzero_si128());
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

constexpr PixelRowKernels kVector = {packBgrVector, packRgbVector, packGreyVector, unpackBgrVector,
                                     swapRedBlueVector};

}  // namespace

const PixelRowKernels &plainPixelRowKernels() { return kPlain; }

const PixelRowKernels *vectorPixelRowKernels() { return __builtin_cpu_supports("ssse3") ? &kVector : nullptr; }

const PixelRowKernels &pixelRowKernels() {
  static const PixelRowKernels &chosen = vectorPixelRowKernels() ? *vectorPixelRowKernels() : kPlain;
  return chosen;
}

}  // namespace vrx
