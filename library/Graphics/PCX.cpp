// PCX files: reading 1-, 4- and 8-bit and 24-bit (three planes, or one plane
// of blue, green, red pixels) pictures into 16-bit handles, writing handles as three-plane 24-bit files.
#include <vrx32/compress.h>
#include <vrx32/convert.h>
#include <vrx32/imagefiles.h>
#include <vrx32/report.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../Image/Pixelblock.h"
#include "../Io/replace_file.h"

namespace {

// Source name for every report from this file.
constexpr char module[] = "Graphics/pcx";
constexpr int headerBytes = 128;

// Version 3 files carry no palette: the 16 colours of the classic display adapter.
constexpr BYTE defaultPalette[48] = {0,  0,   0,   0,   0,   170, 0,   170, 0,  0,   170, 170, 170, 0,   0,   170,
                                     0,  170, 170, 85,  0,   170, 170, 170, 85, 85,  85,  85,  85,  255, 85,  255,
                                     85, 85,  255, 255, 255, 85,  85,  255, 85, 255, 255, 255, 85,  255, 255, 255};

// Takes the last system error at the moment of the warning.
void warn(const char *function, int line, const char *message) {
  VRXWarningex(module, line, function, message, static_cast<int>(GetLastError()));
}

// Little-endian 16-bit field.
unsigned word(const BYTE *at) { return at[0] | (at[1] << 8); }

// True only for a full 128-byte header whose first byte is 10.
bool readHeader(FILE *file, BYTE *header) {
  return std::fread(header, 1, headerBytes, file) == headerBytes && header[0] == 10;
}

// The run-length stream, read one byte at a time; a run may cross rows.
struct RunReader {
  FILE *file;
  int count = 0;
  int value = 0;
  // A byte with both top bits set gives a count in its low six bits and takes the next byte as the
  // value; any other byte stands for itself. For example, 0xC3 0x41 yields three 0x41 bytes.
  // `count` and `value` persist across calls.
  bool next(BYTE *out) {
    if (count == 0) {
      const int byte = std::getc(file);
      if (byte == EOF) return false;
      if ((byte & 0xC0) == 0xC0) {
        count = byte & 0x3F;
        value = std::getc(file);
        if (value == EOF) return false;
        // A zero-length run yields nothing, and the next code is read.
        if (count == 0) return next(out);
      } else {
        count = 1;
        value = byte;
      }
    }
    --count;
    *out = static_cast<BYTE>(value);
    return true;
  }
};

// With a 1-bit header, index 1 is white. Version 3 gets the built-in table. A 4-bit header uses
// the 48 bytes at offset 16. An 8-bit version 5 or later reads 768 bytes after a 12 marker placed
// 769 bytes from the end. Anything else stays black.
bool loadPalette(FILE *file, const BYTE *header) {
  std::memset(VRXIpalette, 0, sizeof VRXIpalette);
  const int bits = header[3];
  if (bits == 1) {
    std::memset(VRXIpalette + 3, 255, 3);
  } else if (header[1] == 3) {
    std::memcpy(VRXIpalette, defaultPalette, sizeof defaultPalette);
  } else if (bits == 4) {
    std::memcpy(VRXIpalette, header + 16, 48);
  } else if (bits == 8 && header[1] >= 5 && std::fseek(file, -769, SEEK_END) == 0 && std::getc(file) == 12) {
    if (std::fread(VRXIpalette, 1, 768, file) != 768) return false;
  }
  // Always seeks back to just past the header, since the palette read moves the position to the
  // file's end.
  return std::fseek(file, headerBytes, SEEK_SET) == 0;
}

// The decoded top-down block: `rowBytes` per row, planes of a 24-bit row
// interleaved to blue, green, red.
BYTE *decode(FILE *file, int height, int lineBytes, int planes, int rowBytes) {
  // Zero-filled, so rows left unread after a short stream stay 0.
  auto *block = static_cast<BYTE *>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, static_cast<SIZE_T>(rowBytes) * height));
  if (block == nullptr) return nullptr;
  // One row of every plane. Bytes per plane may exceed the picture's bytes; any surplus is read
  // and ignored.
  std::vector<BYTE> line(static_cast<size_t>(lineBytes) * planes);
  RunReader runs{file};
  for (int y = 0; y < height; ++y) {
    size_t got = 0;
    while (got < line.size() && runs.next(&line[got])) ++got;
    BYTE *row = block + static_cast<size_t>(rowBytes) * y;
    if (planes == 3) {
      // Plane p goes to byte 2 − p of each pixel. For example, at x = 0 the first plane lands in
      // `row[2]` and the third in `row[0]`.
      for (int x = 0; x < rowBytes / 3; ++x)
        for (int p = 0; p < 3; ++p) row[3 * x + 2 - p] = line[static_cast<size_t>(p * lineBytes + x)];
    } else {
      std::memcpy(row, line.data(), static_cast<size_t>(rowBytes));
    }
    // A short stream stops decoding after storing the row that was under way.
    if (got < line.size()) break;
  }
  return block;
}

}  // namespace

// The first open only checks the header; the second decodes.
WHANDLE *VRXReadPCX(const char *path) {
  BYTE header[headerBytes];
  FILE *file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  const bool isPcx = readHeader(file, header);
  std::fclose(file);
  if (!isPcx) return nullptr;
  file = std::fopen(path, "rb");
  if (file == nullptr) {
    warn("VRXReadPCX", 122, "Error opening PCX file");
    return nullptr;
  }
  if (!readHeader(file, header) || !loadPalette(file, header)) {
    std::fclose(file);
    return nullptr;
  }
  const int bits = header[3];
  const int planes = header[65];
  const int lineBytes = static_cast<int>(word(header + 66));
  // The window difference is taken as a short, so a maximum below the minimum gives a width of 0
  // or less, which is rejected. For example, minimum 0 and maximum 639 give 640.
  const int xSize = static_cast<short>(word(header + 8) - word(header + 4) + 1);
  const int height = static_cast<short>(word(header + 10) - word(header + 6) + 1);
  // 1- and 4-bit rows are whole bytes, so the picture widens to fill them.
  const int width = bits == 1 ? (xSize + 7) & ~7 : bits == 4 ? (xSize + 1) & ~1 : xSize;
  // Three 8-bit planes become 24 bits; a single plane keeps its own bit count.
  const int depth = planes == 3 && bits == 8 ? 24 : bits;
  // For example, a width of 640 at 4 bits gives 320 bytes.
  const int rowBytes = width * depth / 8;
  // Each of three planes must hold at least `width` bytes; a single plane must hold the whole row.
  const bool usable = xSize > 0 && height > 0 &&
                      (planes == 1 ? bits == 1 || bits == 4 || bits == 8 || bits == 24 : planes == 3 && bits == 8) &&
                      lineBytes >= (planes == 3 ? width : rowBytes) && vrx::filePictureFits(width, height);
  BYTE *block = usable ? decode(file, height, lineBytes, planes, rowBytes) : nullptr;
  std::fclose(file);
  if (block == nullptr) return nullptr;
  // The 4- and 8-bit conversions use the palette that `loadPalette` left in `VRXIpalette`.
  switch (depth) {
    case 1: block = VRXConvertBitmap1To16(block, width, height); break;
    case 4: block = VRXConvertBitmap4To16(block, width, height, VRXIpalette); break;
    case 8: block = VRXConvertBitmap8To16(block, width, height, VRXIpalette); break;
    default: block = VRXConvertBitmap24To16(block, width, height); break;
  }
  if (block == nullptr) return nullptr;
  WHANDLE *handle = VRXNewWhandle(width, height, 16, block);
  if (handle != nullptr) VRXBitmapToDC(handle);
  return handle;
}

namespace {

// One plane of a row; a run's last byte starts the next run again.
void packPlane(const BYTE *plane, int n, std::vector<BYTE> &out) {
  // `j` counts repeats after `plane[i]`, up to 63, and covers j bytes. For example, four 0x41
  // bytes become 0xC3 0x41 followed by a plain 0x41.
  for (int i = 0; i < n;) {
    int j = 0;
    while (j < 63 && i + j + 1 < n && plane[i + j + 1] == plane[i]) ++j;
    if (j > 0) {
      out.push_back(static_cast<BYTE>(0xC0 | j));
      out.push_back(plane[i]);
      i += j;
    } else {
      // A byte above 191 would read as a run code, so it is written as a run of one: 0xC1 and then
      // the byte.
      if (plane[i] > 191) out.push_back(0xC1);
      out.push_back(plane[i]);
      ++i;
    }
  }
}

void writeHeader(FILE *file, int width, int height) {
  // The leading bytes hold 10, version 5, encoding 1 and 8 bits per plane. The window minimum
  // stays 0.
  BYTE header[headerBytes] = {10, 5, 1, 8};
  auto put = [&header](int at, int value) {
    header[at] = static_cast<BYTE>(value);
    header[at + 1] = static_cast<BYTE>(value >> 8);
  };
  put(8, width - 1);
  put(10, height - 1);
  header[65] = 3;
  put(66, width);
  std::fwrite(header, 1, headerBytes, file);
}

}  // namespace

INT_PTR VRXWritePCX(const char *path, WHANDLE *handle) {
  if (handle == nullptr) return 1;
  // Depths up to 16 are remembered so the handle can be restored; deeper handles record 0.
  const int depth = handle->bm->bmBitsPixel <= 16 ? handle->bm->bmBitsPixel : 0;
  if (depth != 0) VRXAjustPalette24(handle);
  const int width = handle->bm->bmWidth;
  const int height = handle->bm->bmHeight;
  VRXpaksize = static_cast<DWORD>(width) * static_cast<DWORD>(height);
  VRXadrsource = handle->bits;
  vrx::io::ReplacingStream output(path);
  FILE *file = output.get();
  if (file == nullptr) {
    VRXAjustPalette(handle, depth);
    warn("VRXWritePCX", 281, "Unknow error");
    return 1;
  }
  // Only a 24-bit handle gets a header and data; any other depth leaves the file empty.
  if (handle->bm->bmBitsPixel == 24) {
    writeHeader(file, width, height);
    std::vector<BYTE> plane(static_cast<size_t>(width));
    std::vector<BYTE> out;
    const size_t stride = static_cast<size_t>(handle->bm->bmWidthBytes + handle->rowPad);
    // Stored rows are bottom-up; the file's first row is the top one.
    for (int y = height - 1; y >= 0; --y) {
      const BYTE *row = handle->bits + stride * static_cast<size_t>(y);
      out.clear();
      // Stored pixels are blue, green, red, so channel 2 (red) is packed first, then green, then
      // blue.
      for (int channel = 2; channel >= 0; --channel) {
        for (int x = 0; x < width; ++x) plane[static_cast<size_t>(x)] = row[3 * x + channel];
        packPlane(plane.data(), width, out);
      }
      std::fwrite(out.data(), 1, out.size(), file);
    }
  }
  // The close result decides the return: the restored bitmap on success, 1 on failure.
  const bool written = output.close() == 0;
  const HBITMAP bitmap = VRXAjustPalette(handle, depth);
  if (!written) {
    warn("VRXWritePCX", 281, "Unknow error");
    return 1;
  }
  return reinterpret_cast<INT_PTR>(bitmap);
}
