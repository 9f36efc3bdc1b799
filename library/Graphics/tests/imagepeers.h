// Helpers shared by the picture-file tests: 16-bit handle pixels, and the
// image tools that read back what we write and write what we read.
#ifndef VRX32_GRAPHICS_TESTS_IMAGEPEERS_H
#define VRX32_GRAPHICS_TESTS_IMAGEPEERS_H

#include <vrx32.h>

#include <cstdio>
#include <string>
#include <vector>

namespace imagepeers {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// Pixel (x, y) of a 16-bit handle, y counted from the top, each channel
// widened from 5 bits to 8 as the conversions do.
inline Rgb pixel16(const WHANDLE *handle, int x, int y) {
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  const BYTE *at = handle->bits + stride * static_cast<size_t>(handle->bm->bmHeight - 1 - y) + 2 * x;
  const int word = at[0] | (at[1] << 8);
  return {((word >> 10) & 31) << 3, ((word >> 5) & 31) << 3, (word & 31) << 3};
}

// Runs a shell command and returns what it printed.
inline std::string run(const std::string &command) {
  std::string out;
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

// The pixels of a picture file as PIL reads them: "W H" then one "r,g,b" per
// pixel, rows top first.
inline std::vector<Rgb> pilPixels(const std::string &path, int *width = nullptr, int *height = nullptr) {
  const std::string out =
      run("/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('RGB');"
          " print(im.size[0], im.size[1]); print(' '.join('%d,%d,%d' % p for p in im.getdata()))\" '" +
          path + "' 2>/dev/null");
  std::vector<Rgb> pixels;
  int w = 0, h = 0, consumed = 0;
  if (sscanf(out.c_str(), "%d %d%n", &w, &h, &consumed) != 2) return pixels;
  const char *at = out.c_str() + consumed;
  Rgb p{};
  int n = 0;
  while (sscanf(at, "%d,%d,%d%n", &p.r, &p.g, &p.b, &n) == 3) {
    pixels.push_back(p);
    at += n;
  }
  if (width) *width = w;
  if (height) *height = h;
  return pixels;
}

// Runs a PIL script with `path` as sys.argv[1]; `from PIL import Image` is done.
inline void pil(const std::string &script, const std::string &path) {
  run("/usr/bin/python3 -c \"from PIL import Image; import sys\n" + script + "\" '" + path + "'");
}

// Rounds a channel to the 5 bits a 16-bit handle keeps.
inline int five(int channel) { return channel & 0xF8; }

}  // namespace imagepeers

#endif
