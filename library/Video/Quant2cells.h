// The median cut's histogram cells, boxes and inverse colour map.
#ifndef VRX32_VIDEO_QUANT2CELLS_H
#define VRX32_VIDEO_QUANT2CELLS_H

#include <windows.h>

#include <cstdint>
#include <vector>

namespace vrx::median {

constexpr int cellCount = 32 * 32 * 32;

// Cell of the 5-bit values of the three pixel bytes, the first byte major.
inline int cellIndex(int c0, int c1, int c2) { return (c0 << 10) | (c1 << 5) | c2; }

struct Box {
  int min[3];
  int max[3];
  int64_t count;
};

// Pixels of the box in slice `slice` along `axis`.
int64_t sliceCount(const std::vector<int32_t> &histogram, const Box &box, int axis, int slice);

// Box colours in 8-bit units per axis, and the lazily built candidate lists
// of the 64 regions of 64 x 64 x 64 values.
struct Colours {
  explicit Colours(const std::vector<Box> &boxes);
  // Entries (colour index, lower bound of the squared distance), sorted by bound.
  const std::vector<std::pair<int, int>> &candidates(int region0, int region1, int region2);

  int count;
  int colour[256][3];

 private:
  std::vector<std::pair<int, int>> lists_[64];
  bool built_[64] = {};
};

// Every non-empty cell gets the index of its nearest colour, the others -1.
void fillInverseMap(std::vector<int32_t> &histogram, Colours &colours);
// Floyd-Steinberg error diffusion over the 24-bit rows, in buffer order.
void mapWithDither(const BYTE *pixels, int width, int height, std::vector<int32_t> &histogram, Colours &colours,
                   BYTE *indices);

}  // namespace vrx::median

#endif
