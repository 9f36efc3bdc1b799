// Pictures read back from PNG files, for tests that look at pixels.
#ifndef TESTSUPPORT_PICTURE_H
#define TESTSUPPORT_PICTURE_H

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top-down
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The picture, or an empty one (width 0) when the file cannot be read.
Picture readPng(const std::string &path);

}  // namespace testsupport

#endif
