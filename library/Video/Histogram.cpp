// Colour histograms of 24-bit handles: counting, smoothing and equalization.
#include <vrx32/convert.h>
#include <vrx32/imageproc.h>
#include <vrx32/report.h>

#include <cmath>
#include <cstring>

#include "../Image/Whandlerecord.h"

namespace {

constexpr char module[] = "Video/Histogram";
// Three arrays of 256 counts, one per channel, with red first.
constexpr int counters = 768;

DWORD *allocateCounters(int line, const char *name) {
  auto *block = static_cast<DWORD *>(GlobalAlloc(GPTR, counters * sizeof(DWORD)));
  // On failure the error is reported and the null block is still returned.
  if (block == nullptr) VRXErrorex(module, line, name, "Not enough memory error", static_cast<int>(GetLastError()));
  return block;
}

// Whole 3-byte pixels in the first row bytes x height bytes.
size_t pixelCount(const WHANDLE *handle) {
  return static_cast<size_t>(handle->bm->bmWidthBytes) * static_cast<size_t>(handle->bm->bmHeight) / 3;
}

}  // namespace

DWORD *VRXDPNewHistogram(void) { return allocateCounters(179, "VRXDPNewHistogram"); }

void VRXDPZeroHistogram(DWORD *histogram) { std::memset(histogram, 0, counters * sizeof(DWORD)); }

DWORD *VRXDPCalculateHistogram(WHANDLE *handle, DWORD *histogram) {
  if (handle == nullptr) return nullptr;
  VRXAjustPalette24(handle);
  // If the handle is not 24-bit after adjustment, the counts are left as they were and the same
  // pointer is returned. Only a null handle gives nullptr.
  if (handle->bm->bmBitsPixel != 24) return histogram;
  vrx::unpadRows(handle);
  VRXDPZeroHistogram(histogram);
  DWORD *red = histogram, *green = histogram + 256, *blue = histogram + 512;
  const BYTE *pixel = handle->bits;
  // Pixel bytes come in blue, green, red order, so byte 0 feeds the third array.
  for (size_t k = pixelCount(handle); k > 0; --k, pixel += 3) {
    blue[pixel[0]]++;
    green[pixel[1]]++;
    red[pixel[2]]++;
  }
  return histogram;
}

void VRXDPSmoothHistogram(DWORD *histogram) {
  DWORD *work = allocateCounters(226, "VRXSmoothHistogram");
  for (int array = 0; array < 3; ++array) {
    const DWORD *h = histogram + 256 * array;
    DWORD *smoothed = work + 256 * array;
    // The ends average two neighbours and the rest average three, all by integer division: counts
    // 1 and 2 at the start give (1 + 2) / 2 = 1.
    smoothed[0] = (h[0] + h[1]) / 2;
    smoothed[255] = (h[254] + h[255]) / 2;
    for (int i = 1; i < 255; ++i) smoothed[i] = (h[i - 1] + h[i] + h[i + 1]) / 3;
  }
  // The results are built in a separate block, so every average uses unsmoothed neighbours.
  std::memcpy(histogram, work, counters * sizeof(DWORD));
  GlobalFree(work);
}

void VRXDPHistogramEqualization(WHANDLE *handle, float scale, float percent1, float percent2, float percent3, int flags,
                                DWORD *histogram) {
  if (handle == nullptr) return;
  VRXAjustPalette24(handle);
  if (handle->bm->bmBitsPixel != 24) return;
  vrx::unpadRows(handle);
  const size_t pixels = pixelCount(handle);
  if (pixels == 0) return;
  const double percents[3] = {percent1, percent2, percent3};
  // Array 0 counts red (the third byte), 1 green, 2 blue (the first byte):
  // each map goes back onto the byte it was counted from.
  const int byteOfArray[3] = {2, 1, 0};
  for (int array = 0; array < 3; ++array) {
    // Bit 0 of flags selects red, bit 1 green and bit 2 blue.
    if ((flags & (1 << array)) == 0) continue;
    // The running count times factor maps each level. With scale 255, percent 100 and 100 pixels
    // the factor is 2.55, so a level reached by 40 pixels maps to trunc(102) = 102, and the last
    // level maps to 255.
    const double factor = double(scale) * percents[array] / (100.0 * double(pixels));
    BYTE map[256];
    double cumulative = 0;
    for (int i = 0; i < 256; ++i) {
      cumulative += histogram[256 * array + i];
      const double entry = std::trunc(cumulative * factor);
      // Values out of int64 range give 0. Others keep only their low eight bits, so 300 becomes
      // 44.
      map[i] = std::fabs(entry) < 9e18 ? static_cast<BYTE>(static_cast<int64_t>(entry)) : 0;
    }
    BYTE *channel = handle->bits + byteOfArray[array];
    for (size_t k = 0; k < pixels; ++k, channel += 3) *channel = map[*channel];
  }
}
