// Median-cut colour quantizer: a 32 x 32 x 32 histogram is split into boxes
// at the median of their longest axis; the histogram then becomes the
// inverse colour map, filled through per-region candidate lists that are
// built only when a colour of the region first needs them.
#include <vrx32/convert.h>
#include <vrx32/quant.h>
#include <vrx32/report.h>

#include <cstring>
#include <vector>

#include "../Image/Pixelblock.h"
#include "../Image/Whandlerecord.h"
#include "Quant2cells.h"

namespace {

constexpr char module[] = "Video/Quant2";
constexpr int maxColours = 256;

using vrx::median::Box;
using vrx::median::cellIndex;
using vrx::median::sliceCount;

int lastError() { return static_cast<int>(GetLastError()); }

// Process-wide like the rest of the quantizer state; rebuilt at every call.
std::vector<int32_t> histogram(vrx::median::cellCount);

// Pixel bytes map to axes 0, 1, 2 in stored order, each cut to five bits: bytes 255, 8, 7 fall in
// cell (31, 1, 0).
void countColours(const BYTE *pixels, int64_t count, Box &whole) {
  std::fill(histogram.begin(), histogram.end(), 0);
  for (int axis = 0; axis < 3; ++axis) {
    // The 999 and -1 starting bounds give way to the first pixel. With no pixels they remain as
    // they are.
    whole.min[axis] = 999;
    whole.max[axis] = -1;
  }
  whole.count = count;
  for (int64_t k = 0; k < count; ++k, pixels += 3) {
    const int c[3] = {pixels[0] >> 3, pixels[1] >> 3, pixels[2] >> 3};
    histogram[cellIndex(c[0], c[1], c[2])]++;
    for (int axis = 0; axis < 3; ++axis) {
      if (c[axis] < whole.min[axis]) whole.min[axis] = c[axis];
      if (c[axis] > whole.max[axis]) whole.max[axis] = c[axis];
    }
  }
}

// Smallest bounds that hold every non-empty cell of the box.
void shrink(Box &box) {
  // Same sentinels: a box with no non-empty cell ends with min 999 and max -1 on every axis.
  int low[3] = {999, 999, 999}, high[3] = {-1, -1, -1};
  for (int l = box.min[0]; l <= box.max[0]; ++l)
    for (int m = box.min[1]; m <= box.max[1]; ++m)
      for (int f = box.min[2]; f <= box.max[2]; ++f) {
        if (histogram[cellIndex(l, m, f)] == 0) continue;
        const int c[3] = {l, m, f};
        for (int axis = 0; axis < 3; ++axis) {
          if (c[axis] < low[axis]) low[axis] = c[axis];
          if (c[axis] > high[axis]) high[axis] = c[axis];
        }
      }
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = low[axis];
    box.max[axis] = high[axis];
  }
}

// The lower part of `box` (from its minimum up to the median slice) goes to `lower`.
void split(Box &box, Box &lower) {
  const int extent[3] = {box.max[0] - box.min[0], box.max[1] - box.min[1], box.max[2] - box.min[2]};
  int axis;
  // The longest axis is cut. Ties favour axis 0, and between axes 1 and 2 they favour axis 1.
  if (extent[0] >= extent[1] && extent[0] >= extent[2])
    axis = 0;
  else
    axis = extent[2] > extent[1] ? 2 : 1;
  int64_t slices[32] = {};
  for (int i = box.min[axis]; i <= box.max[axis]; ++i) slices[i] = sliceCount(histogram, box, axis, i);
  const int64_t half = box.count / 2;
  int first = box.min[axis], last = box.max[axis];
  int i = first;
  int64_t sum = 0;
  // The slice at which the running count first reaches half goes to the upper box. Slices 1, 5, 4
  // (total 10, half 5) give a lower count of 1 and an upper count of 9.
  for (; i <= last; ++i) {
    sum += slices[i];
    if (sum >= half) break;
  }
  // When the first slice alone reaches half, it goes to the lower box, so both parts keep at least
  // one slice: slices 6, 4 give counts 6 and 4.
  if (i == first) ++i;
  int64_t lowerCount = 0;
  for (int j = first; j < i; ++j) lowerCount += slices[j];
  lower = box;
  lower.count = lowerCount;
  lower.max[axis] = i - 1;
  box.count -= lowerCount;
  box.min[axis] = i;
  // Both parts shrink to their occupied cells, and the next extent test depends on that.
  shrink(lower);
  shrink(box);
}

// The boxes in list order (newest first), split while records remain.
std::vector<Box> medianCut(const Box &whole, int colours) {
  std::vector<Box> boxes{whole};
  boxes.reserve(colours);
  // Only boxes spanning more than one cell on some axis are split, the one with the most pixels
  // first and ties to the earliest in the list. The loop ends early when no such box remains, so
  // fewer boxes than colours can come back.
  while (static_cast<int>(boxes.size()) < colours) {
    int largest = -1;
    for (int k = 0; k < static_cast<int>(boxes.size()); ++k) {
      const Box &b = boxes[k];
      const bool extended = b.max[0] > b.min[0] || b.max[1] > b.min[1] || b.max[2] > b.min[2];
      if (extended && (largest < 0 || b.count > boxes[largest].count)) largest = k;
    }
    if (largest < 0) break;
    Box lower{};
    split(boxes[largest], lower);
    // Each lower part goes to the front of the list.
    boxes.insert(boxes.begin(), lower);
  }
  return boxes;
}

void mapWithoutDither(const BYTE *pixels, int64_t count, BYTE *indices) {
  // After fillInverseMap the histogram holds a palette index per cell, so the lookup uses the same
  // cell index as the counting.
  for (int64_t k = 0; k < count; ++k, pixels += 3)
    indices[k] = static_cast<BYTE>(histogram[cellIndex(pixels[0] >> 3, pixels[1] >> 3, pixels[2] >> 3)]);
}

}  // namespace

int VRXQuantizeFloyd(WHANDLE *handle, int colours, int dither) {
  // Returns 1 for a null or 8-bit handle. Returns -3, after a warning, when the image cannot reach
  // 24 bits.
  if (handle == nullptr || handle->bm->bmBitsPixel == 8) return 1;
  if (colours > maxColours) colours = maxColours;
  if (colours < 1) colours = 1;
  VRXAjustPalette24(handle);
  if (handle->bm->bmBitsPixel != 24) {
    VRXWarningex(module, 135, "Quantize2", "Image must have 24-bits/sample", lastError());
    return -3;
  }
  vrx::unpadRows(handle);
  const int width = handle->bm->bmWidth, height = handle->bm->bmHeight;
  const int64_t count = int64_t(width) * height;
  BYTE *indices = vrx::allocatePixels(count + width, true);
  if (indices == nullptr) VRXErrorex(module, 142, "Quantize2", "Not enought memory", lastError());
  VRXWarningex(module, 145, "VRXQuantizeFloyd", "Performing Median Box Color Quantizer", lastError());

  Box whole{};
  // The histogram is shared across calls, so it is recounted from zero here.
  countColours(handle->bits, count, whole);
  const std::vector<Box> boxes = medianCut(whole, colours);
  vrx::median::Colours palette(boxes);
  vrx::median::fillInverseMap(histogram, palette);

  // Both mapping paths read palette indices from the histogram, not counts.
  if (dither) {
    VRXWarningex(module, 704, "VRXQuantizeFloyd", "Performing Floyd Dithering", lastError());
    vrx::median::mapWithDither(handle->bits, width, height, histogram, palette, indices);
  } else {
    mapWithoutDither(handle->bits, count, indices);
  }

  for (int k = 0; k < maxColours; ++k)
    for (int channel = 0; channel < 3; ++channel)
      handle->palette[3 * k + channel] = static_cast<BYTE>(k < palette.count ? palette.colour[k][2 - channel] : 0);
  vrx::releasePixels(handle->bits);
  vrx::describePixels(handle, indices, 8);
  return 0;
}
