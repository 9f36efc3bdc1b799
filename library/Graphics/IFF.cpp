// IFF "PBM " files: an 8-bit picture with its palette and an 80 x 50 thumbnail,
// rows packed with ByteRun1. Reached through the save dispatch.
#include <vrx32/convert.h>
#include <vrx32/report.h>

#include <cstdio>
#include <vector>

#include "../Io/replace_file.h"
#include "IFF.h"

namespace {

// IFF numbers are big-endian: `put16` writes the high byte first, and `put32` writes the high word
// first.
void put16(std::vector<BYTE> &out, int value) {
  out.push_back(static_cast<BYTE>(value >> 8));
  out.push_back(static_cast<BYTE>(value));
}
void put32(std::vector<BYTE> &out, unsigned value) {
  put16(out, static_cast<int>(value >> 16));
  put16(out, static_cast<int>(value & 0xFFFF));
}
void putId(std::vector<BYTE> &out, const char *id) { out.insert(out.end(), id, id + 4); }
// Overwrites four bytes in place, big-endian, for sizes known only after the chunk's content is
// written.
void patch32(std::vector<BYTE> &out, size_t at, unsigned value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (24 - 8 * i));
}

// A literal header holds the count minus one, so 1 to 127 bytes are headed 0 to 126.
void flushLiteral(std::vector<BYTE> &out, std::vector<BYTE> &literal) {
  if (literal.empty()) return;
  out.push_back(static_cast<BYTE>(literal.size() - 1));
  out.insert(out.end(), literal.begin(), literal.end());
  literal.clear();
}

// Closes a chunk opened at `start` (its size field): pads to even length,
// the pad counted in the size.
void closeChunk(std::vector<BYTE> &out, size_t start) {
  // For example, with a size field at 100 and 151 bytes written, the pad makes 152 and the size
  // becomes 152 − 100 − 4 = 48.
  if (out.size() & 1) out.push_back(0);
  patch32(out, start, static_cast<unsigned>(out.size() - start - 4));
}

}  // namespace

namespace vrx {

// `r` counts repeats after `row[i]`, up to 127, so a run of r + 1 bytes is written as −r and then
// the byte. For example, five 7s become 0xFC 0x07. Bytes with no repeat gather into a literal,
// flushed at 127 bytes or before the next run.
void packByteRun1(const BYTE *row, int n, std::vector<BYTE> &out) {
  const size_t begin = out.size();
  std::vector<BYTE> literal;
  for (int i = 0; i < n;) {
    int r = 0;
    while (r < 127 && i + r + 1 < n && row[i + r + 1] == row[i]) ++r;
    if (r == 0) {
      literal.push_back(row[i]);
      if (literal.size() == 127) flushLiteral(out, literal);
      ++i;
      continue;
    }
    flushLiteral(out, literal);
    out.push_back(static_cast<BYTE>(-r));
    out.push_back(row[i]);
    i += r + 1;
  }
  flushLiteral(out, literal);
  // 0x80 is the ByteRun1 no-op, so the pad byte adds no pixels.
  if ((out.size() - begin) & 1) out.push_back(0x80);
}

}  // namespace vrx

int VRXWriteIFF(const char *path, WHANDLE *handle) {
  // A null handle gives the stream no path, so it takes the warning path below.
  vrx::io::ReplacingStream output(handle ? path : nullptr);
  FILE *file = output.get();
  if (file == nullptr) {
    VRXWarningex("Graphics/iff", 330, "VRXWriteIFF", "Error saving IFF file", static_cast<int>(GetLastError()));
    return 0;
  }
  const int before = handle->bm->bmBitsPixel;
  if (before != 8) VRXAjustPalette(handle, 8);
  const int width = handle->bm->bmWidth;
  const int height = handle->bm->bmHeight;
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  // Stored rows are bottom-up; image row y (from the top) is stored row height - 1 - y.
  auto imageRow = [&](int y) { return handle->bits + stride * static_cast<size_t>(height - 1 - y); };
  std::vector<BYTE> out;
  putId(out, "FORM");
  // Placeholder for the FORM size, patched at the end.
  put32(out, 0);
  putId(out, "PBM ");
  putId(out, "BMHD");
  put32(out, 20);
  put16(out, width);
  put16(out, height);
  // The x and y origins are both zero.
  put32(out, 0);
  const BYTE flags[4] = {8, 0, 1, 0};  // planes, masking, ByteRun1, pad
  out.insert(out.end(), flags, flags + 4);
  put16(out, 0);  // transparent colour
  out.push_back(0);
  out.push_back(0);
  // The page size is the picture size.
  put16(out, width);
  put16(out, height);
  putId(out, "CMAP");
  put32(out, 768);
  out.insert(out.end(), handle->palette, handle->palette + 768);
  putId(out, "TINY");
  // Marks the TINY size field for `closeChunk`.
  size_t start = out.size();
  put32(out, 0);
  put16(out, 80);
  put16(out, 50);
  BYTE thumb[80];
  double y = 0;
  // The steps are height/50 and width/80. For example, a height of 500 samples rows 0, 10, …, 490.
  // Each thumbnail row is packed on its own.
  for (int k = 0; k < 50; ++k, y += height * 0.02) {
    const BYTE *row = imageRow(static_cast<int>(y));
    double x = 0;
    for (int j = 0; j < 80; ++j, x += width * 0.0125) thumb[j] = row[static_cast<int>(x)];
    vrx::packByteRun1(thumb, 80, out);
  }
  closeChunk(out, start);
  putId(out, "BODY");
  start = out.size();
  put32(out, 0);
  for (int row = 0; row < height; ++row) vrx::packByteRun1(imageRow(row), width, out);
  closeChunk(out, start);
  // The FORM size counts everything after its own 8-byte header.
  patch32(out, 4, static_cast<unsigned>(out.size() - 8));
  std::fwrite(out.data(), 1, out.size(), file);
  VRXAjustPalette(handle, before);
  return output.close();
}
