// Wu's variance-minimizing colour quantizer (version 2): cumulative colour
// moments on a 33 x 33 x 33 lattice let any box's statistics come from eight
// table reads; boxes are cut where the summed variance drops most.
#include <vrx32/convert.h>
#include <vrx32/quant.h>
#include <vrx32/report.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../Image/Pixelblock.h"
#include "../Image/Whandlerecord.h"

namespace {

constexpr char module[] = "Video/Quant";
constexpr int lattice = 33;
// There are 33 planes per axis. Plane 0 stays empty so that every box sum can subtract a lower
// corner, and the 32 colour levels use planes 1..32.
constexpr int cells = lattice * lattice * lattice;
constexpr int maxColours = 256;

enum Axis { red, green, blue };

struct Box {
  int r0, r1, g0, g1, b0, b1;  // lower bounds exclusive, upper bounds inclusive
  int vol;
};

// Unsigned sums: a box total taken from eight reads stays exact modulo 2^32
// even where the running totals of a very large picture wrap.
struct Moments {
  // weight counts pixels per cell, the channel sums add raw 0..255 values, and squares adds r² +
  // g² + b² as floats.
  std::vector<uint32_t> weight, sumRed, sumGreen, sumBlue;
  std::vector<float> squares;
  void clear() {
    weight.assign(cells, 0);
    sumRed.assign(cells, 0);
    sumGreen.assign(cells, 0);
    sumBlue.assign(cells, 0);
    squares.assign(cells, 0.0f);
  }
};

// Process-wide like the rest of the quantizer state; cleared at every call.
Moments moments;

// Flattens a lattice point: r = 1, g = 2, b = 3 gives 1089 + 66 + 3 = 1158.
inline int at(int r, int g, int b) { return r * lattice * lattice + g * lattice + b; }

int lastError() { return static_cast<int>(GetLastError()); }

void histogram(const BYTE *pixels, int64_t count, uint32_t *cellOfPixel) {
  for (int64_t k = 0; k < count; ++k, pixels += 3) {
    const int b = pixels[0], g = pixels[1], r = pixels[2];
    // Bytes come blue, green, red. Each is cut to its top five bits and moved up one plane, so red
    // 200 lands on plane 25 + 1 = 26.
    const int cell = at((r >> 3) + 1, (g >> 3) + 1, (b >> 3) + 1);
    // Each pixel's cell is kept because cumulate overwrites the counts, and the final mapping
    // reads this list.
    cellOfPixel[k] = static_cast<uint32_t>(cell);
    moments.weight[cell]++;
    moments.sumRed[cell] += r;
    moments.sumGreen[cell] += g;
    moments.sumBlue[cell] += b;
    moments.squares[cell] += static_cast<float>(r * r + g * g + b * b);
  }
}

// Turns the counts into moments cumulated over r' <= r, g' <= g, b' <= b.
void cumulate() {
  // Within a red plane, line sums along blue and area[b] adds the lines over green. Each cell then
  // adds the same cell of the previous red plane, which gives a three-dimensional prefix sum.
  // Cells at index 0 on any axis are never written and stay zero.
  for (int r = 1; r < lattice; ++r) {
    uint32_t area[lattice] = {}, areaRed[lattice] = {}, areaGreen[lattice] = {}, areaBlue[lattice] = {};
    float areaSquares[lattice] = {};
    for (int g = 1; g < lattice; ++g) {
      uint32_t line = 0, lineRed = 0, lineGreen = 0, lineBlue = 0;
      float lineSquares = 0.0f;
      for (int b = 1; b < lattice; ++b) {
        const int here = at(r, g, b), below = here - lattice * lattice;
        line += moments.weight[here];
        lineRed += moments.sumRed[here];
        lineGreen += moments.sumGreen[here];
        lineBlue += moments.sumBlue[here];
        lineSquares += moments.squares[here];
        area[b] += line;
        areaRed[b] += lineRed;
        areaGreen[b] += lineGreen;
        areaBlue[b] += lineBlue;
        areaSquares[b] += lineSquares;
        moments.weight[here] = moments.weight[below] + area[b];
        moments.sumRed[here] = moments.sumRed[below] + areaRed[b];
        moments.sumGreen[here] = moments.sumGreen[below] + areaGreen[b];
        moments.sumBlue[here] = moments.sumBlue[below] + areaBlue[b];
        moments.squares[here] = moments.squares[below] + areaSquares[b];
      }
    }
  }
}

template <typename T>
T volume(const Box &c, const std::vector<T> &m) {
  // Inclusion-exclusion over the eight corners gives the total over r0 < r <= r1, g0 < g <= g1, b0
  // < b <= b1.
  return m[at(c.r1, c.g1, c.b1)] - m[at(c.r1, c.g1, c.b0)] - m[at(c.r1, c.g0, c.b1)] + m[at(c.r1, c.g0, c.b0)] -
         m[at(c.r0, c.g1, c.b1)] + m[at(c.r0, c.g1, c.b0)] + m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
}

// The part of a box's sum that lies on its lower face along `axis`, negated.
uint32_t bottom(const Box &c, Axis axis, const std::vector<uint32_t> &m) {
  switch (axis) {
    case red:
      // Adding this to top(c, axis, position) gives the total of the part of the box from its
      // lower bound up to and including plane position.
      return -m[at(c.r0, c.g1, c.b1)] + m[at(c.r0, c.g1, c.b0)] + m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
    case green:
      return -m[at(c.r1, c.g0, c.b1)] + m[at(c.r1, c.g0, c.b0)] + m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
    default:
      return -m[at(c.r1, c.g1, c.b0)] + m[at(c.r1, c.g0, c.b0)] + m[at(c.r0, c.g1, c.b0)] - m[at(c.r0, c.g0, c.b0)];
  }
}

// The box's sum up to plane `position` along `axis`, less the bottom part.
uint32_t top(const Box &c, Axis axis, int position, const std::vector<uint32_t> &m) {
  switch (axis) {
    case red:
      return m[at(position, c.g1, c.b1)] - m[at(position, c.g1, c.b0)] - m[at(position, c.g0, c.b1)] +
             m[at(position, c.g0, c.b0)];
    case green:
      return m[at(c.r1, position, c.b1)] - m[at(c.r1, position, c.b0)] - m[at(c.r0, position, c.b1)] +
             m[at(c.r0, position, c.b0)];
    default:
      return m[at(c.r1, c.g1, position)] - m[at(c.r1, c.g0, position)] - m[at(c.r0, c.g1, position)] +
             m[at(c.r0, c.g0, position)];
  }
}

float variance(const Box &c) {
  const float dr = static_cast<float>(volume(c, moments.sumRed));
  const float dg = static_cast<float>(volume(c, moments.sumGreen));
  const float db = static_cast<float>(volume(c, moments.sumBlue));
  const float xx = volume(c, moments.squares);
  // Sum of squares minus squared sum over count equals count times the mean squared distance from
  // the box mean. One channel holding 0 and 10 gives 100 - 100 / 2 = 50.
  return xx - (dr * dr + dg * dg + db * db) / static_cast<float>(volume(c, moments.weight));
}

struct Totals {
  uint32_t red, green, blue, weight;
};

// Best cut of `c` along `axis` between first and last - 1: the score and the position (-1 for none).
float maximize(const Box &c, Axis axis, int first, int last, int *cut, const Totals &whole) {
  const uint32_t baseRed = bottom(c, axis, moments.sumRed);
  const uint32_t baseGreen = bottom(c, axis, moments.sumGreen);
  const uint32_t baseBlue = bottom(c, axis, moments.sumBlue);
  const uint32_t baseWeight = bottom(c, axis, moments.weight);
  float best = 0.0f;
  *cut = -1;
  for (int i = first; i < last; ++i) {
    float halfRed = static_cast<float>(baseRed + top(c, axis, i, moments.sumRed));
    float halfGreen = static_cast<float>(baseGreen + top(c, axis, i, moments.sumGreen));
    float halfBlue = static_cast<float>(baseBlue + top(c, axis, i, moments.sumBlue));
    float halfWeight = static_cast<float>(baseWeight + top(c, axis, i, moments.weight));
    if (halfWeight == 0.0f) continue;  // the lower half is empty
    // Each half scores |sum|² / weight. The total of squares is fixed, so the largest combined
    // score leaves the least summed variance across the two halves.
    float score = (halfRed * halfRed + halfGreen * halfGreen + halfBlue * halfBlue) / halfWeight;
    halfRed = static_cast<float>(whole.red) - halfRed;
    halfGreen = static_cast<float>(whole.green) - halfGreen;
    halfBlue = static_cast<float>(whole.blue) - halfBlue;
    halfWeight = static_cast<float>(whole.weight) - halfWeight;
    if (halfWeight == 0.0f) continue;  // the upper half is empty
    score += (halfRed * halfRed + halfGreen * halfGreen + halfBlue * halfBlue) / halfWeight;
    // Only a strictly larger score replaces the best, so among equal scores the lowest position
    // wins, and a box with no cut scores 0.
    if (score > best) {
      best = score;
      *cut = i;
    }
  }
  return best;
}

bool cut(Box &set1, Box &set2) {
  const Totals whole{volume(set1, moments.sumRed), volume(set1, moments.sumGreen), volume(set1, moments.sumBlue),
                     volume(set1, moments.weight)};
  int cutRed, cutGreen, cutBlue;
  const float maxRed = maximize(set1, red, set1.r0 + 1, set1.r1, &cutRed, whole);
  const float maxGreen = maximize(set1, green, set1.g0 + 1, set1.g1, &cutGreen, whole);
  const float maxBlue = maximize(set1, blue, set1.b0 + 1, set1.b1, &cutBlue, whole);
  Axis axis;
  // Red wins ties, then green. Scores are never negative, so if red holds the maximum without a
  // cut, no axis scored above zero.
  if (maxRed >= maxGreen && maxRed >= maxBlue) {
    axis = red;
    if (cutRed < 0) return false;  // not splittable
  } else {
    axis = maxGreen >= maxBlue ? green : blue;
  }
  // set2 takes the upper part and set1 is narrowed to the lower one. A red cut at plane 16 gives
  // set1.r1 = 16 and set2.r0 = 16, so plane 16 stays with set1.
  set2.r1 = set1.r1;
  set2.g1 = set1.g1;
  set2.b1 = set1.b1;
  switch (axis) {
    case red:
      set2.r0 = set1.r1 = cutRed;
      set2.g0 = set1.g0;
      set2.b0 = set1.b0;
      break;
    case green:
      set2.g0 = set1.g1 = cutGreen;
      set2.r0 = set1.r0;
      set2.b0 = set1.b0;
      break;
    default:
      set2.b0 = set1.b1 = cutBlue;
      set2.r0 = set1.r0;
      set2.g0 = set1.g0;
      break;
  }
  set1.vol = (set1.r1 - set1.r0) * (set1.g1 - set1.g0) * (set1.b1 - set1.b0);
  set2.vol = (set2.r1 - set2.r0) * (set2.g1 - set2.g0) * (set2.b1 - set2.b0);
  return true;
}

// Partitions the lattice into at most `colours` boxes; the number made.
int partition(Box *boxes, int colours) {
  float boxVariance[maxColours] = {};
  // The first box spans planes 1..32 on each axis, since lower bounds are exclusive.
  boxes[0] = Box{0, lattice - 1, 0, lattice - 1, 0, lattice - 1, 0};
  int next = 0;
  for (int i = 1; i < colours; ++i) {
    if (cut(boxes[next], boxes[i])) {
      // A single-cell box gets variance 0, so it is never chosen for cutting again.
      boxVariance[next] = boxes[next].vol > 1 ? variance(boxes[next]) : 0.0f;
      boxVariance[i] = boxes[i].vol > 1 ? variance(boxes[i]) : 0.0f;
    } else {
      boxVariance[next] = 0.0f;  // this box cannot be cut: try another
      // Decrementing i makes the loop retry the same slot, with the next box chosen below.
      --i;
    }
    // The next box to cut is the one with the largest variance among boxes 0..i, ties going to the
    // lowest index.
    next = 0;
    float largest = boxVariance[0];
    for (int k = 1; k <= i; ++k)
      if (boxVariance[k] > largest) {
        largest = boxVariance[k];
        next = k;
      }
    // Cutting stops when no box has positive variance. If that happens right after box 3 was made,
    // 4 boxes are returned.
    if (largest <= 0.0f) {
      VRXWarningex(module, 432, "VRXQuantize24To8", "Not enough boxes", lastError());
      return i + 1;
    }
  }
  return colours;
}

}  // namespace

int VRXQuantizeWu(WHANDLE *handle, int colours) {
  // Returns 1 without change for a null handle, a handle already at 8 bits, or one that cannot
  // reach 24 bits.
  if (handle == nullptr || handle->bm->bmBitsPixel == 8) return 1;
  // The box storage holds 256 boxes; at least one box covers the lattice.
  colours = colours < 1 ? 1 : colours > maxColours ? maxColours : colours;
  VRXAjustPalette24(handle);
  if (handle->bm->bmBitsPixel != 24) return 1;
  vrx::unpadRows(handle);
  moments.clear();
  VRXWarningex(module, 376, "VRXQuantizeWu", "Performing Wu's Color Quantizer (v. 2)", lastError());

  const int width = handle->bm->bmWidth;
  const int64_t count = int64_t(width) * handle->bm->bmHeight;
  auto *cellOfPixel = static_cast<uint32_t *>(std::malloc(static_cast<size_t>(count) * sizeof(uint32_t) + 1));
  if (cellOfPixel == nullptr) VRXErrorex(module, 387, "Hist3d", "Not enough space in Hist3d", lastError());
  histogram(handle->bits, count, cellOfPixel);
  // Cumulation must follow the counting, because partition reads only the cumulated sums.
  cumulate();

  Box boxes[maxColours];
  colours = partition(boxes, colours);

  auto *tag = static_cast<BYTE *>(std::calloc(cells, 1));
  if (tag == nullptr) {
    std::printf("Not enough space\n");
    std::exit(1);
  }
  BYTE palette[768] = {};
  for (int k = 0; k < colours; ++k) {
    const Box &c = boxes[k];
    // Tags every cell of the box with its index. The boxes come from splitting, so they do not
    // overlap and each cell gets one index.
    for (int r = c.r0 + 1; r <= c.r1; ++r)
      for (int g = c.g0 + 1; g <= c.g1; ++g)
        for (int b = c.b0 + 1; b <= c.b1; ++b) tag[at(r, g, b)] = static_cast<BYTE>(k);
    const uint32_t weight = volume(c, moments.weight);
    if (weight != 0) {
      // The entry is the mean colour of the box's pixels, stored red, green, blue: three pixels
      // with red 10, 20, 30 give red 20.
      palette[3 * k] = static_cast<BYTE>(volume(c, moments.sumRed) / weight);
      palette[3 * k + 1] = static_cast<BYTE>(volume(c, moments.sumGreen) / weight);
      palette[3 * k + 2] = static_cast<BYTE>(volume(c, moments.sumBlue) / weight);
    } else {
      // A box holding no pixels keeps a black entry and only raises a warning.
      VRXWarningex(module, 460, "VRXQuantizeWu", "bogus box =0 !", lastError());
    }
  }

  BYTE *indices = vrx::allocatePixels(count + width, true);
  if (indices == nullptr) VRXErrorex(module, 387, "Hist3d", "Not enough space in Hist3d", lastError());
  // Each pixel's index is read through the cell recorded during counting.
  for (int64_t k = 0; k < count; ++k) indices[k] = tag[cellOfPixel[k]];
  std::free(tag);
  std::free(cellOfPixel);
  vrx::releasePixels(handle->bits);
  // The 8-bit indices replace the 24-bit pixels, and the palette is copied both to VRXIpalette and
  // to the handle.
  vrx::describePixels(handle, indices, 8);
  std::memcpy(VRXIpalette, palette, sizeof palette);
  std::memcpy(handle->palette, palette, sizeof palette);
  return 0;
}

void VRXQuantize(WHANDLE *handle, int colours, int method) {
  if (handle == nullptr || handle->bm->bmBitsPixel == 8) return;
  switch (method) {
    // Method 1 is Wu's quantizer; methods 2 and 3 are the median cut without and with dithering.
    case 1: VRXQuantizeWu(handle, colours); break;
    case 2: VRXQuantizeFloyd(handle, colours, 0); break;
    case 3: VRXQuantizeFloyd(handle, colours, 1); break;
    default: break;  // nothing converted: the record keeps describing the pixels it holds
  }
}
