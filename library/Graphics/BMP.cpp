// BMP files: reading 1-, 4-, 8-, 16- and 24-bit pictures (plain or run-length)
// into 16-bit handles, writing handles as 1-, 4-, 8- or 24-bit files.
#include <vrx32/convert.h>
#include <vrx32/imagefiles.h>
#include <vrx32/report.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../Image/Pixelblock.h"
#include "../Io/replace_file.h"

namespace {

// Module name passed to every warning this file raises.
constexpr char module[] = "Graphics/BMP";
// The file header is 14 bytes; the 54-byte read in VRXReadBMP adds the 40-byte information header
// to it.
constexpr int fileHeaderBytes = 14;
constexpr int headerBytes = 54;  // with the classic 40-byte information header
// The width is stored in 16 bits.
constexpr int maxSide = 0x7FFF;

// The error code is the system's last error at the time of the call, and the line argument is
// whatever number the caller passes.
void warn(const char *function, int line, const char *message) {
  VRXWarningex(module, line, function, message, static_cast<int>(GetLastError()));
}

// Little-endian readers: the bytes 0x36 0x00 give 54, and a dword joins two words, low word first.
unsigned readWord(const BYTE *at) { return at[0] | (at[1] << 8); }
unsigned readDword(const BYTE *at) { return readWord(at) | (readWord(at + 2) << 16); }
// Writes the low byte first, matching readWord.
void putWord(BYTE *at, unsigned value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
}
void putDword(BYTE *at, unsigned value) {
  putWord(at, value & 0xFFFF);
  putWord(at + 2, value >> 16);
}

// Pixels of one block row, written one at a time with the row as bound.
struct RowWriter {
  // The row is bounded by rowBytes, so for depth 4 it holds rowBytes * 2 pixels and for depth 8
  // rowBytes pixels; for example, rowBytes 6 at depth 4 gives 12 pixels.
  BYTE *row;
  int rowBytes;
  int depth;  // 4 or 8
  int pixel = 0;
  bool full() const { return pixel >= (depth == 4 ? rowBytes * 2 : rowBytes); }
  // Pixels beyond the row are dropped, so a run count that overstates the row cannot write past
  // it.
  void put(int value) {
    if (full()) return;
    if (depth == 8) {
      row[pixel] = static_cast<BYTE>(value);
    } else {
      // An even pixel goes into the high nibble and an odd pixel into the low one; the other half
      // of the byte is kept.
      BYTE &at = row[pixel / 2];
      at =
          (pixel & 1) ? static_cast<BYTE>((at & 0xF0) | (value & 0x0F)) : static_cast<BYTE>((at & 0x0F) | (value << 4));
    }
    ++pixel;
  }
};

// One run-length row (8-bit pairs, or 4-bit nibbles, high nibble first).
void readRunLengthRow(FILE *file, RowWriter writer) {
  // The row is zeroed first, so pixels that no pair reaches stay colour 0.
  std::memset(writer.row, 0, static_cast<size_t>(writer.rowBytes));
  for (;;) {
    const int count = std::getc(file);
    const int value = std::getc(file);
    // A pair cut short by end of file ends the row and leaves the rest zero.
    if (count == EOF || value == EOF) return;
    // An encoded run repeats value count times; at depth 4 it alternates value's high and low
    // nibble, starting with the high one.
    if (count > 0) {
      for (int k = 0; k < count; ++k) writer.put(writer.depth == 4 ? (k & 1 ? value & 0x0F : value >> 4) : value);
      continue;
    }
    // Escape 0 (end of line) and escape 1 (end of bitmap) both end only the current row.
    if (value == 0 || value == 1) return;
    if (value == 2) continue;  // delta is not supported: its offsets are read as the next pair
    // Absolute mode holds value pixels; at depth 4 they are packed two to a byte, so value 5 takes
    // 3 bytes and the low nibble of the third is skipped because 2*2+1 < 5 fails.
    const int bytes = writer.depth == 4 ? (value + 1) / 2 : value;
    for (int k = 0; k < bytes; ++k) {
      const int byte = std::getc(file);
      if (byte == EOF) return;
      if (writer.depth == 8) {
        writer.put(byte);
      } else {
        writer.put(byte >> 4);
        if (2 * k + 1 < value) writer.put(byte & 0x0F);
      }
    }
    // Skips one pad byte when the file position is odd, so the next pair starts at an even offset.
    if (std::ftell(file) & 1) std::getc(file);
  }
}

// Filled from header offsets 18 (width), 22 (height), 28 (depth), 30 (compression) and 10 (start
// of pixel data).
struct BmpHeader {
  int width;  // as stored, before rounding
  int height;
  int depth;
  unsigned compression;
  unsigned dataOffset;
};

bool supportedDepth(int depth) { return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24; }

// A 16-bit block falls to the default and is returned unchanged.
BYTE *toSixteen(BYTE *block, int width, int height, int depth, BYTE *palette) {
  switch (depth) {
    case 1: return VRXConvertBitmap1To16(block, width, height);
    case 4: return VRXConvertBitmap4To16(block, width, height, palette);
    case 8: return VRXConvertBitmap8To16(block, width, height, palette);
    case 24: return VRXConvertBitmap24To16(block, width, height);
    default: return block;
  }
}

// The top-down block of the file's rows, or null when the header is unusable.
BYTE *readPixels(FILE *file, const BmpHeader &header, int rowBytes) {
  // Each file row is padded to 32 bits: width 10 at depth 24 gives (240 + 31) / 32 * 4 = 32 bytes,
  // while rowBytes for the rounded width 12 is 36. The lesser of the two is read and any excess in
  // the file is skipped.
  const auto fileRow = static_cast<long>(((header.width * header.depth + 31) / 32) * 4);
  // Zero-filled, so short reads and the bytes after kept stay 0.
  auto *block =
      static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, static_cast<SIZE_T>(rowBytes) * header.height));
  if (block == nullptr) return nullptr;
  if (std::fseek(file, static_cast<long>(header.dataOffset), SEEK_SET) != 0) {
    GlobalFree(block);
    return nullptr;
  }
  const long kept = fileRow < rowBytes ? fileRow : rowBytes;
  // The file stores rows bottom-up; the first file row goes to the last block row, which leaves
  // the block top-down.
  for (int i = 1; i <= header.height; ++i) {
    BYTE *row = block + static_cast<size_t>(rowBytes) * (header.height - i);
    if (header.compression == 1 || header.compression == 2) {
      readRunLengthRow(file, RowWriter{row, rowBytes, header.compression == 2 ? 4 : 8});
      continue;
    }
    // A short read only warns and the loop continues with the next row.
    if (std::fread(row, 1, static_cast<size_t>(kept), file) != static_cast<size_t>(kept))
      warn("VRXReadBMP", 221, " Error while reading a line : line too long");
    std::fseek(file, fileRow - kept, SEEK_CUR);
  }
  return block;
}

}  // namespace

WHANDLE *VRXReadBMP(const char *path) {
  FILE *file = std::fopen(path, "rb");
  if (file == nullptr) {
    warn("VRXReadBMP", 138, "Error opening BMP file");
    return nullptr;
  }
  BYTE raw[headerBytes];
  BmpHeader header{};
  bool usable = std::fread(raw, 1, headerBytes, file) == headerBytes;
  if (usable) {
    // Width and height are taken as signed 16-bit words, so a negative stored height stays
    // negative and the check below refuses it.
    header = {static_cast<short>(readWord(raw + 18)), static_cast<short>(readWord(raw + 22)),
              static_cast<int>(readWord(raw + 28)), readDword(raw + 30), readDword(raw + 10)};
    // Rows are taken bottom-up; a top-down (negative) height is refused.
    usable = header.width > 0 && header.width <= maxSide && header.height > 0 && supportedDepth(header.depth) &&
             header.compression <= 3 &&
             (header.compression == 0 || header.compression == 3 || (header.compression == 1 && header.depth == 8) ||
              (header.compression == 2 && header.depth == 4));
  }
  BYTE palette[768] = {};
  // Depths 1, 16 and 24 read no colour table; the 1-bit conversion takes no palette.
  if (usable && header.depth >= 2 && header.depth <= 8) {
    // The colour table follows the information header, whose own size says
    // where it ends: the larger headers that tools write today outgrow 40 bytes.
    const unsigned infoBytes = readDword(raw + 14);
    // A header of 40 bytes or less needs no seek, because the table follows directly after the 54
    // bytes already read.
    if (infoBytes > headerBytes - fileHeaderBytes)
      usable = std::fseek(file, long{fileHeaderBytes} + long{infoBytes}, SEEK_SET) == 0;
    BYTE entry[4];
    // The table has 1 << depth entries, 16 or 256, stored as blue, green, red and a spare byte;
    // palette keeps them as red, green, blue.
    for (int i = 0; i < (1 << header.depth) && usable; ++i) {
      usable = std::fread(entry, 1, 4, file) == 4;
      palette[3 * i] = entry[2];
      palette[3 * i + 1] = entry[1];
      palette[3 * i + 2] = entry[0];
    }
  }
  // A 1-bit row is whole bytes of 8 pixels, other rows a multiple of 4 pixels.
  const int width = header.depth == 1 ? (header.width + 7) & ~7 : (header.width + 3) & ~3;
  // Width 10 gives 16 pixels (2 bytes) at depth 1, 12 pixels (6 bytes) at depth 4 and 36 bytes at
  // depth 24.
  const int rowBytes = width * header.depth / 8;
  usable = usable && vrx::filePictureFits(width, header.height);
  BYTE *block = usable ? readPixels(file, header, rowBytes) : nullptr;
  std::fclose(file);
  if (block == nullptr) {
    warn("VRXReadBMP", 110, "Read Error");
    return nullptr;
  }
  // A failed conversion returns null without a warning.
  block = toSixteen(block, width, header.height, header.depth, palette);
  if (block == nullptr) return nullptr;
  WHANDLE *handle = VRXNewWhandle(width, header.height, 16, block);
  if (handle != nullptr) VRXBitmapToDC(handle);
  return handle;
}

namespace {

// Offset is the start of pixel data: 54 plus the colour table, so 62 = 54 + 2 * 4, 118 = 54 + 16 *
// 4 and 1078 = 54 + 256 * 4.
struct BmpLayout {
  int bits;
  int rowBytes;  // padded to 4
  int offset;
};

BmpLayout layoutFor(int depth, int width) {
  BmpLayout layout{};
  if (depth == 1) {
    layout = {1, (width + 7) / 8, 62};
  } else if (depth >= 2 && depth <= 4) {
    // Depths 2 to 4 are written as 4-bit; width 10 gives 2 * 4 = 8 bytes.
    layout = {4, ((width + 7) / 8) * 4, 118};
  } else if (depth >= 5 && depth <= 8) {
    layout = {8, width, 1078};
  } else {
    // Depths above 8, 16 included, are written as 24-bit.
    layout = {24, 3 * width, 54};
  }
  // Rounds up to a multiple of 4: 30 bytes becomes 32.
  layout.rowBytes = (layout.rowBytes + 3) & ~3;
  return layout;
}

void writeHeader(FILE *file, const WHANDLE *handle, const BmpLayout &layout) {
  // The fields left zero are the reserved words, compression (none), image size, resolutions and
  // colour counts.
  BYTE raw[headerBytes] = {'B', 'M'};
  const int height = handle->bm->bmHeight;
  putDword(raw + 2, static_cast<unsigned>(layout.rowBytes * height + layout.offset));
  putDword(raw + 10, static_cast<unsigned>(layout.offset));
  putDword(raw + 14, 40);
  putDword(raw + 18, static_cast<unsigned>(handle->bm->bmWidth));
  putDword(raw + 22, static_cast<unsigned>(height));
  putWord(raw + 26, 1);
  putWord(raw + 28, static_cast<unsigned>(layout.bits));
  std::fwrite(raw, 1, headerBytes, file);
  if (layout.bits == 1) {
    // Two entries, black then white, each in blue, green, red, spare order.
    static const BYTE blackWhite[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    std::fwrite(blackWhite, 1, sizeof blackWhite, file);
  } else if (layout.bits <= 8) {
    BYTE table[256 * 4] = {};
    const int colours = 1 << layout.bits;
    for (int i = 0; i < colours; ++i) {
      // The handle's red, green, blue triples are reversed into the file's blue, green, red order.
      table[4 * i] = handle->palette[3 * i + 2];
      table[4 * i + 1] = handle->palette[3 * i + 1];
      table[4 * i + 2] = handle->palette[3 * i];
    }
    std::fwrite(table, 4, static_cast<size_t>(colours), file);
  }
}

}  // namespace

int VRXWriteBMP(const char *path, WHANDLE *handle) {
  if (handle == nullptr) return 1;
  vrx::io::ReplacingStream output(path);
  FILE *file = output.get();
  if (file == nullptr) {
    warn("VRXWriteBMP", 421, "Error saving BMP file");
    return 0;
  }
  if (handle->bm->bmBitsPixel == 16) VRXAjustPalette24(handle);
  const int width = handle->bm->bmWidth;
  const BmpLayout layout = layoutFor(handle->bm->bmBitsPixel, width);
  auto *out = static_cast<BYTE *>(std::calloc(static_cast<size_t>(layout.rowBytes), 1));
  if (out == nullptr) return 1;
  writeHeader(file, handle, layout);
  // Stored rows are bottom-up, as the file's are: the first stored row is the
  // first file row. Packed depths are copied at their own row length.
  const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
  // Copies the lesser of the stored row and the file row; the bytes of out beyond taken are never
  // written, so they remain the zeros from calloc and serve as row padding.
  const size_t taken = static_cast<size_t>(handle->bm->bmWidthBytes) < static_cast<size_t>(layout.rowBytes)
                           ? static_cast<size_t>(handle->bm->bmWidthBytes)
                           : static_cast<size_t>(layout.rowBytes);
  for (int row = 0; row < handle->bm->bmHeight; ++row) {
    // The stride includes rowPad, so stored rows may be longer than bmWidthBytes.
    std::memcpy(out, handle->bits + stride * static_cast<size_t>(row), taken);
    std::fwrite(out, 1, static_cast<size_t>(layout.rowBytes), file);
  }
  std::free(out);
  VRXAjustPalette(handle, 16);
  return output.close();
}
