// The median cut's inverse colour map: nearest colours found through
// per-region candidate lists, with or without Floyd-Steinberg dithering.
#include <algorithm>
#include <vector>

#include "Quant2cells.h"

namespace vrx::median {

// Bounds are inclusive; pinning both ends of `axis` to `slice` leaves a plane of the box one cell
// thick, and the plane's counts are summed.
int64_t sliceCount(const std::vector<int32_t> &histogram, const Box &box, int axis, int slice) {
  int low[3] = {box.min[0], box.min[1], box.min[2]}, high[3] = {box.max[0], box.max[1], box.max[2]};
  low[axis] = high[axis] = slice;
  int64_t sum = 0;
  for (int l = low[0]; l <= high[0]; ++l)
    for (int m = low[1]; m <= high[1]; ++m)
      for (int f = low[2]; f <= high[2]; ++f) sum += histogram[cellIndex(l, m, f)];
  return sum;
}

// Each colour is the box centre converted from 5-bit cells to 8-bit units as (min + max) * 4. A
// box of the single cell 29 gives 232, the lowest 8-bit value in that cell.
Colours::Colours(const std::vector<Box> &boxes) : count(static_cast<int>(boxes.size())), colour{} {
  for (int k = 0; k < count; ++k)
    for (int axis = 0; axis < 3; ++axis) colour[k][axis] = ((boxes[k].min[axis] + boxes[k].max[axis]) * 8) / 2;
}

const std::vector<std::pair<int, int>> &Colours::candidates(int region0, int region1, int region2) {
  // The top two bits of each 8-bit value pick one of 4 x 4 x 4 regions. A region's list is built
  // on its first request, from the colours as they are at that moment.
  const int region = region0 * 16 + region1 * 4 + region2;
  std::vector<std::pair<int, int>> &list = lists_[region];
  if (built_[region]) return list;
  built_[region] = true;
  const int base[3] = {region0 * 64, region1 * 64, region2 * 64};
  const auto inside = [&](int k) {
    return (colour[k][0] >> 6) == region0 && (colour[k][1] >> 6) == region1 && (colour[k][2] >> 6) == region2;
  };
  // Colours inside the region, and the smallest distance from one of them
  // to the region's farthest corner: no colour beyond it can be nearest.
  int farthest = 99999999;
  for (int k = 0; k < count; ++k) {
    if (!inside(k)) continue;
    list.emplace_back(k, 0);
    int distance = 0;
    for (int axis = 0; axis < 3; ++axis) {
      int offset = colour[k][axis] - base[axis];
      // On each axis the far face is at 63 when the offset is in the low half, and at 0 otherwise:
      // offset 10 gives 53, offset 40 gives 40. If no colour is inside, `farthest` keeps its large
      // start value and every colour is listed.
      if (offset < 32) offset = 63 - offset;
      distance += offset * offset;
    }
    farthest = std::min(farthest, distance);
  }
  for (int k = 0; k < count; ++k) {
    if (inside(k)) continue;
    int distance = 0;
    for (int axis = 0; axis < 3; ++axis) {
      int gap = base[axis] - colour[k][axis];
      // This is the distance to the near face. With base 64, the values 10, 200 and 100 give gaps
      // of 54, 200 - 127 = 73, and nothing, since 100 lies within the region's span on that axis.
      if (gap <= 0) gap = colour[k][axis] - (base[axis] + 63);
      if (gap > 0) distance += gap * gap;
    }
    if (distance < farthest) list.emplace_back(k, distance);
  }
  std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
  return list;
}

namespace {

// Nearest colour in the candidate list of the point's region; `scale` is
// the unit the distances are measured in (1 for 8-bit units, 8 for 5-bit).
int nearest(Colours &colours, const int point[3], int scale) {
  const auto &list = colours.candidates(point[0] >> 6, point[1] >> 6, point[2] >> 6);
  int best = 0, bestDistance = 9999999;
  for (const auto &[index, bound] : list) {
    // Bounds rise along the list, so the scan stops at the first bound that is not below the best
    // distance. An empty list returns colour 0.
    if (bound >= bestDistance) break;
    int distance = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const int d =
          scale == 1 ? colours.colour[index][axis] - point[axis] : colours.colour[index][axis] / 8 - (point[axis] >> 3);
      distance += d * d;
    }
    // Strict comparison keeps the earlier entry on a tie, which after the stable sort is the lower
    // index among equal bounds.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = index;
    }
  }
  return best;
}

}  // namespace

void fillInverseMap(std::vector<int32_t> &histogram, Colours &colours) {
  for (int l = 0; l < 32; ++l)
    for (int m = 0; m < 32; ++m)
      for (int f = 0; f < 32; ++f) {
        int32_t &cell = histogram[cellIndex(l, m, f)];
        // Every cell becomes -1 or a colour index, so after this call the vector no longer holds
        // counts. Each index is chosen for the cell's lowest corner.
        if (cell == 0) {
          cell = -1;
          continue;
        }
        const int point[3] = {l * 8, m * 8, f * 8};
        cell = nearest(colours, point, 1);
      }
}

void mapWithDither(const BYTE *pixels, int width, int height, std::vector<int32_t> &histogram, Colours &colours,
                   BYTE *indices) {
  const size_t rowValues = size_t(width) * 3;
  // Rows are read at a stride of width * 3 bytes and kept as 16-bit values, so diffused error can
  // push them outside 0..255 until they are clamped.
  std::vector<int16_t> thisRow(rowValues), nextRow(rowValues);
  const auto load = [&](std::vector<int16_t> &row, int y) {
    const BYTE *from = pixels + rowValues * size_t(y);
    for (size_t i = 0; i < rowValues; ++i) row[i] = from[i];
  };
  load(nextRow, 0);
  for (int y = 0; y < height; ++y) {
    std::swap(thisRow, nextRow);
    const bool lastRow = y == height - 1;
    // The next row is loaded before this row diffuses error into it; loading it afterwards would
    // overwrite those additions.
    if (!lastRow) load(nextRow, y + 1);
    for (int x = 0; x < width; ++x) {
      const bool lastPixel = x == width - 1;
      int16_t *here = &thisRow[size_t(x) * 3];
      int value[3];
      for (int c = 0; c < 3; ++c) value[c] = std::clamp<int>(here[c], 0, 255);
      int32_t &cell = histogram[cellIndex(value[0] >> 3, value[1] >> 3, value[2] >> 3)];
      // Cells must hold indices or -1, as fillInverseMap leaves them. A -1 cell reached through
      // diffused error gets its colour now, measured in 5-bit units, and keeps it.
      if (cell == -1) cell = nearest(colours, value, 8);
      *indices++ = static_cast<BYTE>(cell);
      for (int c = 0; c < 3; ++c) {
        const int error = value[c] - colours.colour[cell][c];
        // The weights 7, 3, 5 and 1 sixteenths go right, below-left, below and below-right.
        // Division truncates, so an error of 10 passes on 4, 1, 3 and 0.
        if (!lastPixel) here[3 + c] = static_cast<int16_t>(here[3 + c] + error * 7 / 16);
        if (lastRow) continue;
        int16_t *below = &nextRow[size_t(x) * 3 + c];
        if (x != 0) below[-3] = static_cast<int16_t>(below[-3] + error * 3 / 16);
        below[0] = static_cast<int16_t>(below[0] + error * 5 / 16);
        if (!lastPixel) below[3] = static_cast<int16_t>(below[3] + error / 16);
      }
    }
  }
}

}  // namespace vrx::median
