// Reading and writing DIB rows at 1, 4, 8, 16, 24 and 32 bits.
#include "dib.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace winlayer::gdi {
namespace {

constexpr uint32_t kVgaColors[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                     0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

int lowestBit(uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// A masked channel as 8 bits.
inline uint32_t channel(uint32_t value, uint32_t mask, int shift, int width) {
  uint32_t v = (value & mask) >> shift;
  // Narrow channels keep their low bits zero, as the 16-bit screen does.
  return (width >= 8 ? v >> (width - 8) : v << (8 - width)) & 0xFF;
}

int bitWidth(uint32_t mask) {
  int count = 0;
  for (; mask; mask >>= 1) count += mask & 1;
  return count;
}

#if defined(__x86_64__)
bool hasShuffle() {
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
  }();
  return supported;
}

// Expands 24-bit pixels four at a time with one byte shuffle; returns how many
// it did. Each load reads 16 bytes, so it stops while at least 6 pixels remain.
__attribute__((target("ssse3"))) int expand24Shuffled(const uint8_t *in, uint32_t *out, int count) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int i = 0;
  for (; i + 6 <= count; i += 4) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + static_cast<size_t>(i) * 3));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_shuffle_epi8(bytes, order));
  }
  return i;
}
#else
bool hasShuffle() { return false; }
int expand24Shuffled(const uint8_t *, uint32_t *, int) { return 0; }
#endif

}  // namespace

bool parseDib(const BITMAPINFO *info, UINT usage, const DeviceContext *dc, DibLayout &layout) {
  // Cleared before any check, so a failed parse leaves a zeroed layout rather than fields from an
  // earlier DIB.
  layout = DibLayout{};
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const BITMAPINFOHEADER &header = info->bmiHeader;
  int64_t height = header.biHeight;
  int bits = header.biBitCount;
  bool validDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  bool validCompression =
      header.biCompression == BI_RGB || (header.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32));
  // biSize must at least cover a BITMAPINFOHEADER and may be at most 1024. INT32_MIN is refused
  // because its magnitude does not fit the int layout.height. RLE compressions fail
  // validCompression and get ERROR_NOT_SUPPORTED below; every other rejection gets
  // ERROR_INVALID_PARAMETER.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > 1024 || header.biPlanes != 1 || !validDepth ||
      !validCompression || height == INT32_MIN || !sizeAllowed(header.biWidth, height < 0 ? -height : height) ||
      (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) {
    SetLastError(header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4 ? ERROR_NOT_SUPPORTED
                                                                                    : ERROR_INVALID_PARAMETER);
    return false;
  }
  layout.width = header.biWidth;
  layout.height = static_cast<int>(height < 0 ? -height : height);
  layout.topDown = height < 0;
  layout.bitCount = bits;
  // Rows are padded to whole 32-bit words: width 3 at 24 bits is 72 bits, and (72 + 31) / 32 = 3
  // words, which is 12 bytes; width 10 at 1 bit needs one word, which is 4 bytes.
  layout.stride = ((static_cast<size_t>(layout.width) * bits + 31) / 32) * 4;
  layout.imageBytes = layout.stride * layout.height;

  const auto *base = reinterpret_cast<const uint8_t *>(info);
  size_t tableOffset = header.biSize;
  if (header.biCompression == BI_BITFIELDS) {
    // Masks follow a plain 40-byte header; headers of 52 bytes and more hold
    // them inside. A size in between would put them half outside the block.
    constexpr size_t headerWithMasks = sizeof(BITMAPINFOHEADER) + sizeof layout.masks;
    if (header.biSize != sizeof(BITMAPINFOHEADER) && header.biSize < headerWithMasks) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    std::memcpy(layout.masks, base + sizeof(BITMAPINFOHEADER), sizeof layout.masks);
    // Only a plain header keeps the masks outside itself, so only then does the colour table start
    // after them.
    if (header.biSize == sizeof(BITMAPINFOHEADER)) tableOffset += sizeof layout.masks;
    // Each of the three masks must be non-zero, since lowestBit and bitWidth would read a zero
    // mask as an empty channel.
    if (!layout.masks[0] || !layout.masks[1] || !layout.masks[2]) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
  } else if (bits == 16) {
    // Without BI_BITFIELDS, 16-bit pixels use 5-5-5 masks and 32-bit pixels use 8-8-8 masks;
    // readDibRow's 32-bit fast path recognises the 8-8-8 set.
    layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
  } else if (bits == 32) {
    layout.masks[0] = 0xFF0000, layout.masks[1] = 0xFF00, layout.masks[2] = 0xFF;
  }

  size_t tableEntries = header.biClrUsed;
  if (bits <= 8) {
    // At 8 bits or fewer, a biClrUsed of 0 or above 2^bits means the full table: 4 bits with
    // biClrUsed 0 or 20 gives 16 entries, and 4 bits with 5 gives 5. Deeper pixels may be followed
    // by up to 256 entries, which count in infoBytes but are not read.
    size_t most = size_t{1} << bits;
    if (tableEntries == 0 || tableEntries > most) tableEntries = most;
  } else if (tableEntries > 256) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // DIB_PAL_COLORS tables hold 2-byte palette indexes that are resolved through dc; with no dc,
  // every entry becomes 0.
  size_t entrySize = usage == DIB_PAL_COLORS ? sizeof(WORD) : sizeof(RGBQUAD);
  layout.infoBytes = tableOffset + tableEntries * entrySize;
  if (bits <= 8) {
    layout.colorCount = static_cast<int>(tableEntries);
    const uint8_t *table = base + tableOffset;
    for (size_t i = 0; i < tableEntries; ++i) {
      if (usage == DIB_PAL_COLORS) {
        WORD index;
        std::memcpy(&index, table + i * 2, 2);
        layout.colors[i] = dc ? resolveColor(*dc, PALETTEINDEX(index)) : 0;
      } else {
        const uint8_t *quad = table + i * 4;
        // RGBQUAD bytes are blue, green, red and reserved; they are repacked as 0x00RRGGBB and the
        // reserved byte is dropped.
        layout.colors[i] = (quad[2] << 16) | (quad[1] << 8) | quad[0];
      }
    }
  }
  return true;
}

void readDibRow(const DibLayout &layout, const uint8_t *bits, int row, int x, int count, uint32_t *out) {
  int stored = layout.topDown ? row : layout.height - 1 - row;
  const uint8_t *line = bits + layout.stride * stored;
  switch (layout.bitCount) {
    case 24: {
      const uint8_t *p = line + static_cast<size_t>(x) * 3;
      // The SIMD pass converts what it can and returns the count done; the word loop and then the
      // byte loop finish the rest from that index.
      int i = hasShuffle() ? expand24Shuffled(p, out, count) : 0;
      p += static_cast<size_t>(i) * 3;
      // Four pixels from three little-endian words at a time.
      for (; i + 4 <= count; i += 4, p += 12) {
        uint32_t w[3];
        std::memcpy(w, p, sizeof w);
        out[i] = w[0] & 0xFFFFFF;
        // Pixel 1 is the top byte of w[0] joined to the low two bytes of w[1]; pixel 2 is the top
        // two bytes of w[1] joined to the low byte of w[2]; pixel 3 is the top three bytes of
        // w[2].
        out[i + 1] = (w[0] >> 24) | ((w[1] & 0xFFFF) << 8);
        out[i + 2] = (w[1] >> 16) | ((w[2] & 0xFF) << 16);
        out[i + 3] = w[2] >> 8;
      }
      for (; i < count; ++i, p += 3) out[i] = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
      return;
    }
    case 32:
      // With the default 8-8-8 masks, each stored dword already holds red, green and blue in
      // place, so the row is copied whole and the top byte cleared. Other 32-bit masks fall
      // through to the mask path with 4-byte pixels.
      if (layout.masks[0] == 0xFF0000 && layout.masks[1] == 0xFF00 && layout.masks[2] == 0xFF) {
        std::memcpy(out, line + static_cast<size_t>(x) * 4, static_cast<size_t>(count) * 4);
        for (int i = 0; i < count; ++i) out[i] &= 0xFFFFFF;
        return;
      }
      [[fallthrough]];
    case 16: {
      int bytes = layout.bitCount / 8;
      int shifts[3], widths[3];
      for (int c = 0; c < 3; ++c) shifts[c] = lowestBit(layout.masks[c]), widths[c] = bitWidth(layout.masks[c]);
      for (int i = 0; i < count; ++i) {
        const uint8_t *p = line + static_cast<size_t>(x + i) * bytes;
        // Pixels are assembled byte by byte in little-endian order, so an unaligned position needs
        // no special handling.
        uint32_t v = bytes == 2 ? uint32_t(p[0] | (p[1] << 8))
                                : uint32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
        out[i] = (channel(v, layout.masks[0], shifts[0], widths[0]) << 16) |
                 (channel(v, layout.masks[1], shifts[1], widths[1]) << 8) |
                 channel(v, layout.masks[2], shifts[2], widths[2]);
      }
      return;
    }
    case 8:
      // An index at or past colorCount reads whatever that entry holds, which is 0 after
      // parseDib's reset.
      for (int i = 0; i < count; ++i) out[i] = layout.colors[line[x + i]];
      return;
    case 4:
      for (int i = 0; i < count; ++i) {
        int px = x + i;
        // Two pixels share each byte, the even one in the high nibble: px 5 is the low nibble of
        // byte 2.
        uint8_t byte = line[px >> 1];
        out[i] = layout.colors[(px & 1) ? (byte & 0x0F) : (byte >> 4)];
      }
      return;
    case 1:
      for (int i = 0; i < count; ++i) {
        int px = x + i;
        // Eight pixels share each byte, most significant bit first: px 10 is bit 5 of byte 1.
        out[i] = layout.colors[(line[px >> 3] >> (7 - (px & 7))) & 1];
      }
      return;
  }
}

// Only 1, 4 and 8 bits get a table; at other depths the layout is left unchanged, and writeDibRow
// does not consult colors there.
void defaultColorTable(DibLayout &layout) {
  if (layout.bitCount == 8) {
    const auto &system = systemPalette();
    std::copy(system.begin(), system.end(), layout.colors);
    layout.colorCount = 256;
  } else if (layout.bitCount == 4) {
    std::copy(std::begin(kVgaColors), std::end(kVgaColors), layout.colors);
    layout.colorCount = 16;
  } else if (layout.bitCount == 1) {
    layout.colors[0] = 0;
    layout.colors[1] = 0xFFFFFF;
    layout.colorCount = 2;
  }
}

void writeDibRow(const DibLayout &layout, uint8_t *bits, int row, const uint32_t *in) {
  int stored = layout.topDown ? row : layout.height - 1 - row;
  uint8_t *line = bits + layout.stride * stored;
  // Picks the nearest colour by squared RGB distance over the first colorCount entries; the first
  // of several equal distances wins, and with colorCount 0 entry 0 is still returned.
  auto nearest = [&](uint32_t rgb) {
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < std::max(1, layout.colorCount); ++i) {
      uint32_t c = layout.colors[i];
      int dr = int(c >> 16 & 0xFF) - int(rgb >> 16 & 0xFF), dg = int(c >> 8 & 0xFF) - int(rgb >> 8 & 0xFF),
          db = int(c & 0xFF) - int(rgb & 0xFF);
      int d = dr * dr + dg * dg + db * db;
      if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
  };
  // Zeroing first clears the padding and the 32-bit reserved byte, and lets the 1-bit and 4-bit
  // cases OR their bits into place.
  std::memset(line, 0, layout.stride);
  for (int x = 0; x < layout.width; ++x) {
    uint32_t rgb = in[x];
    switch (layout.bitCount) {
      case 32: line[x * 4] = rgb & 0xFF, line[x * 4 + 1] = rgb >> 8 & 0xFF, line[x * 4 + 2] = rgb >> 16 & 0xFF; break;
      case 24: line[x * 3] = rgb & 0xFF, line[x * 3 + 1] = rgb >> 8 & 0xFF, line[x * 3 + 2] = rgb >> 16 & 0xFF; break;
      case 16: {
        // Takes the top 5 bits of each channel: 0xFF8040 gives red 31, green 16 and blue 8, so v =
        // 0x7C00 | 0x0200 | 0x0008 = 0x7E08, stored low byte first.
        uint16_t v = static_cast<uint16_t>(((rgb >> 9) & 0x7C00) | ((rgb >> 6) & 0x03E0) | ((rgb >> 3) & 0x1F));
        line[x * 2] = v & 0xFF, line[x * 2 + 1] = v >> 8;
        break;
      }
      case 8: line[x] = static_cast<uint8_t>(nearest(rgb)); break;
      case 4: line[x >> 1] |= static_cast<uint8_t>(nearest(rgb) << ((x & 1) ? 0 : 4)); break;
      // Only bit 0 of the index is kept; with two colours it selects entry 0 or 1.
      case 1: line[x >> 3] |= static_cast<uint8_t>((nearest(rgb) & 1) << (7 - (x & 7))); break;
    }
  }
}

}  // namespace winlayer::gdi
