// GIF87a writer: one 8-bit image with a 256-colour global table, LZW codes
// of up to 12 bits found through a hashed string table.
#include <vrx32/compress.h>
#include <vrx32/convert.h>
#include <vrx32/imagefiles.h>
#include <vrx32/quant.h>
#include <vrx32/report.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../Io/replace_file.h"

namespace {

constexpr int rootBits = 8;
constexpr unsigned clearCode = 1u << rootBits;
constexpr unsigned endCode = clearCode + 1;
constexpr unsigned maxStrings = 4096;
constexpr int maxCodeBits = 12;
// A prime table more than twice the string count; the probe step is coprime
// with it, so a probe sequence visits every slot.
constexpr unsigned hashSlots = 9973;
constexpr unsigned probeStep = 2039;
constexpr uint32_t freeSlot = 0xFFFFFFFF;

// Codes packed least significant bit first into 255-byte sub-blocks.
struct CodeWriter {
  FILE *file = nullptr;
  BYTE block[256] = {};
  int used = 0;
  uint32_t pending = 0;
  int pendingBits = 0;
  bool ok = true;

  void put(unsigned code, int size) {
    pending |= code << pendingBits;
    pendingBits += size;
    while (pendingBits >= 8) {
      block[1 + used++] = static_cast<BYTE>(pending);
      pending >>= 8;
      pendingBits -= 8;
      if (used == 255) flush();
    }
  }
  void flush() {
    block[0] = static_cast<BYTE>(used);
    ok = std::fwrite(block, 1, static_cast<size_t>(used) + 1, file) == static_cast<size_t>(used) + 1 && ok;
    used = 0;
  }
  // The partly filled byte and sub-block, then the block terminator. An empty
  // last sub-block is not written: its zero length would end the data early.
  void finish() {
    if (pendingBits > 0) put(0, 8 - pendingBits);
    if (used > 0) flush();
    ok = std::fputc(0, file) != EOF && ok;
  }
};

// Strings of the current table, keyed by (prefix code, last byte). The one-byte
// strings are their own codes and never looked up, so only longer ones are
// kept.
struct StringTable {
  std::vector<uint32_t> keys = std::vector<uint32_t>(hashSlots);
  std::vector<uint16_t> codes = std::vector<uint16_t>(hashSlots);
  unsigned count = 0;

  void clear() {
    std::fill(keys.begin(), keys.end(), freeSlot);
    count = endCode + 1;
  }
};

struct Encoder {
  CodeWriter out;
  StringTable table;
  int size = rootBits + 1;
  unsigned maxCode = (1u << (rootBits + 1)) - 1;
  int prefix = -1;

  void restart() {
    table.clear();
    size = rootBits + 1;
    maxCode = (1u << size) - 1;
  }

  void add(unsigned c) {
    if (prefix < 0) {
      prefix = static_cast<int>(c);
      return;
    }
    const uint32_t key = (static_cast<uint32_t>(prefix) << 8) | c;
    unsigned slot = (static_cast<unsigned>(prefix) ^ (c << 8)) % hashSlots;
    while (table.keys[slot] != freeSlot) {
      if (table.keys[slot] == key) {
        prefix = table.codes[slot];
        return;
      }
      slot += probeStep;
      if (slot >= hashSlots) slot -= hashSlots;
    }
    out.put(static_cast<unsigned>(prefix), size);
    // A full table takes no more strings; the number past it forces a clear.
    unsigned number = 0xFFFF;
    if (table.count < maxStrings) {
      table.keys[slot] = key;
      table.codes[slot] = static_cast<uint16_t>(table.count);
      number = table.count++;
    }
    if (number > maxCode) {
      if (size == maxCodeBits) {
        out.put(clearCode, size);
        restart();
      } else {
        ++size;
        maxCode = (1u << size) - 1;
      }
    }
    prefix = static_cast<int>(c);
  }

  void end() {
    if (prefix >= 0) out.put(static_cast<unsigned>(prefix), size);
    // A decoder adds one more string for that last code and widens its codes
    // when the table reaches the next power of two; the end code follows it.
    if (prefix >= 0 && table.count > maxCode && size < maxCodeBits) ++size;
    out.put(endCode, size);
    out.finish();
  }
};

void putWord(BYTE *at, int value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
}

// Palette index of pixel x of a stored row at 1 or 4 bits.
inline unsigned indexAt(const BYTE *row, int x, int depth) {
  if (depth == 4) return (x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4;
  return (row[x / 8] >> (7 - (x & 7))) & 1;
}

bool writeHeaders(FILE *file, const WHANDLE *handle) {
  const int width = handle->bm->bmWidth;
  const int height = handle->bm->bmHeight;
  BYTE screen[13] = {'G', 'I', 'F', '8', '7', 'a'};
  putWord(screen + 6, width);
  putWord(screen + 8, height);
  screen[10] = 0xF7;
  BYTE palette[768];
  std::memcpy(palette, handle->palette, sizeof palette);
  // A 1-bit handle's pixels are black and white whatever its palette holds.
  if (handle->bm->bmBitsPixel == 1) {
    std::memset(palette, 0, 3);
    std::memset(palette + 3, 255, 3);
  }
  BYTE image[11] = {0x2C};
  putWord(image + 5, width);
  putWord(image + 7, height);
  image[10] = rootBits;
  return std::fwrite(screen, 1, sizeof screen, file) == sizeof screen &&
         std::fwrite(palette, 1, sizeof palette, file) == sizeof palette &&
         std::fwrite(image, 1, sizeof image, file) == sizeof image;
}

}  // namespace

int VRXWriteGIF(const char *path, WHANDLE *handle) {
  if (handle == nullptr) return 0;
  int depth = 0;
  if (handle->bm->bmBitsPixel > 8) {
    depth = handle->bm->bmBitsPixel;
    VRXAjustPalette24(handle);
    VRXQuantize(handle, 256, 3);
  }
  const int width = handle->bm->bmWidth;
  const int height = handle->bm->bmHeight;
  const int bits = handle->bm->bmBitsPixel;
  VRXpaksize = static_cast<DWORD>(width) * static_cast<DWORD>(height);
  VRXadrsource = handle->bits;
  vrx::io::ReplacingStream output(path);
  FILE *file = output.get();
  if (file == nullptr) {
    VRXAjustPalette(handle, depth);
    return 0;
  }
  Encoder encoder;
  encoder.out.file = file;
  encoder.out.ok = writeHeaders(file, handle);
  encoder.restart();
  encoder.out.put(clearCode, encoder.size);
  // Stored rows are bottom-up; the file's first row is the top one.
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  for (int y = height - 1; y >= 0; --y) {
    const BYTE *row = handle->bits + stride * static_cast<size_t>(y);
    if (bits == 8) {
      for (int x = 0; x < width; ++x) encoder.add(row[x]);
    } else {
      // Packed rows hold whole bytes only; pixels past them are index 0.
      const int covered = handle->bm->bmWidthBytes * 8 / bits;
      for (int x = 0; x < width; ++x) encoder.add(x < covered ? indexAt(row, x, bits) : 0);
    }
  }
  encoder.end();
  VRXAjustPalette(handle, depth);
  if (!encoder.out.ok)
    VRXErrorex("Graphics/Gifsave", 1140, "VRXWriteGIF", "Unknow error", static_cast<int>(GetLastError()));
  static const BYTE trailer[10] = {0x3B};
  std::fwrite(trailer, 1, sizeof trailer, file);
  output.close();
  return 0;
}
