// Logical palettes and the screen's system palette. On an 8-bit screen every
// colour drawn is mapped to the nearest entry of the system palette, which
// holds the 20 static colours and what the last foreground RealizePalette put
// in between.
#include <winlayer/screen.h>

#include <algorithm>
#include <unordered_map>

#include "gdi.h"

namespace winlayer::gdi {
namespace {

// SystemPalette::reset puts the first 10 of these colours in slots 0 to 9 and the last 10 in slots
// 246 to 255.
constexpr uint32_t kStaticColors[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                                        0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
                                        0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Holds the 256-slot system palette and a cache that maps each requested colour to the colour
// nearestSystemColor chose for it.
struct SystemPalette {
  std::vector<uint32_t> colors;
  std::unordered_map<uint32_t, uint32_t> nearest;  // cache of nearestSystemColor

  SystemPalette() : colors(256, 0) { reset(); }
  // Clears the 236 middle slots to 0 and empties the cache, since cached answers may name colours
  // that are no longer in the palette.
  void reset() {
    std::fill(colors.begin(), colors.end(), 0);
    for (int i = 0; i < 10; ++i) colors[i] = kStaticColors[i];
    for (int i = 0; i < 10; ++i) colors[246 + i] = kStaticColors[10 + i];
    nearest.clear();
  }
};

// Created once and never destroyed.
SystemPalette &system() {
  static auto *palette = new SystemPalette;
  return *palette;
}

// Packs an entry into 0xRRGGBB, the form the system palette holds.
uint32_t entryPixel(const PALETTEENTRY &entry) { return (entry.peRed << 16) | (entry.peGreen << 8) | entry.peBlue; }

// Returns the squared RGB distance; from 0xFF0000 to 0x800000 it is 127 * 127 = 16129.
int distance(uint32_t a, uint32_t b) {
  int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
  int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
  int db = int(a & 0xFF) - int(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

// Index of the colour nearest to rgb; the first one wins a tie.
size_t nearestIndex(const std::vector<uint32_t> &colors, uint32_t rgb) {
  size_t best = 0;
  // Starts above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry is
  // always taken, and an empty list gives index 0. An exact match ends the search early.
  int bestDistance = 1 << 30;
  for (size_t i = 0; i < colors.size(); ++i) {
    int d = distance(colors[i], rgb);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

}  // namespace

const std::vector<uint32_t> &systemPalette() { return system().colors; }

// Answers come from the cache when possible. The cache is emptied whenever it grows past 65536
// entries, which bounds its memory, and reset also empties it. The result is the colour itself,
// not its index.
uint32_t nearestSystemColor(uint32_t rgb) {
  SystemPalette &palette = system();
  auto found = palette.nearest.find(rgb);
  if (found != palette.nearest.end()) return found->second;
  uint32_t result = palette.colors[nearestIndex(palette.colors, rgb)];
  if (palette.nearest.size() > 65536) palette.nearest.clear();
  palette.nearest.emplace(rgb, result);
  return result;
}

}  // namespace winlayer::gdi

using namespace winlayer::gdi;

HPALETTE WINAPI CreatePalette(const LOGPALETTE *description) {
  // Rejects a missing description, a palVersion other than 0x300 and an empty palette, setting
  // ERROR_INVALID_PARAMETER.
  if (!description || description->palVersion != 0x300 || description->palNumEntries == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GDI_LOCK;
  auto *palette = new Palette;
  palette->entries.assign(description->palPalEntry, description->palPalEntry + description->palNumEntries);
  registerObject(palette);
  return palette;
}

HPALETTE WINAPI SelectPalette(HDC dcHandle, HPALETTE handle, BOOL background) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(dcHandle);
  auto *palette = static_cast<Palette *>(lookup(handle, Kind::Palette));
  if (!dc || !palette) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Counts as SelectObject does: the new palette is counted first, and the old one is released
  // only after its handle is saved, because the release can free it.
  Palette *previous = dc->state.palette;
  ++palette->selections;
  dc->state.palette = palette;
  // RealizePalette reads this flag and does nothing for a background palette.
  dc->paletteBackground = background != FALSE;
  HPALETTE result = previous;
  releaseSelection(previous);
  return result;
}

UINT WINAPI RealizePalette(HDC dcHandle) {
  GDI_LOCK;
  DeviceContext *dc = dcFromHandle(dcHandle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return GDI_ERROR;
  }
  Palette *palette = dc->state.palette;
  // The call returns 0 and changes nothing unless the screen is 8-bit, the palette was selected
  // for the foreground and it is not the stock default palette.
  if (winlayer::screen::current().bitsPerPixel != 8 || dc->paletteBackground || palette->stock) return 0;
  SystemPalette &target = system();
  // Every realization starts again from the static colours alone, so entries placed by an earlier
  // realization are dropped.
  target.reset();
  // The static colours stay; the logical entries fill the 236 free slots.
  UINT placed = 0;
  size_t slot = 10;
  for (const PALETTEENTRY &entry : palette->entries) {
    uint32_t rgb = entryPixel(entry);
    // A colour already among the static colours or placed earlier takes no slot but still counts
    // as placed.
    if (std::find(target.colors.begin(), target.colors.begin() + slot, rgb) != target.colors.begin() + slot ||
        std::find(target.colors.begin() + 246, target.colors.end(), rgb) != target.colors.end()) {
      ++placed;  // maps onto an entry already there
      continue;
    }
    // Once slots 10 to 245 are full, the first new colour ends the loop, so a palette of 300
    // distinct non-static colours places 236.
    if (slot >= 246) break;
    target.colors[slot++] = rgb;
    ++placed;
  }
  for (; slot < 246; ++slot) target.colors[slot] = 0;
  return placed;
}

UINT WINAPI GetPaletteEntries(HPALETTE handle, UINT start, UINT count, LPPALETTEENTRY entries) {
  GDI_LOCK;
  auto *palette = static_cast<Palette *>(lookup(handle, Kind::Palette));
  if (!palette) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  UINT size = static_cast<UINT>(palette->entries.size());
  // A null buffer asks for the entry count.
  if (!entries) return size;
  if (start >= size) return 0;
  // Copies are clamped to the palette: with 16 entries, start 10 and count 10 copy 6.
  UINT copied = std::min(count, size - start);
  std::copy_n(palette->entries.begin() + start, copied, entries);
  return copied;
}

UINT WINAPI SetPaletteEntries(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY *entries) {
  GDI_LOCK;
  auto *palette = static_cast<Palette *>(lookup(handle, Kind::Palette));
  // Stock palettes cannot be changed here, and no error code is set on failure. Changes reach the
  // system palette only at the next RealizePalette.
  if (!palette || !entries || palette->stock) return 0;
  UINT size = static_cast<UINT>(palette->entries.size());
  if (start >= size) return 0;
  UINT copied = std::min(count, size - start);
  std::copy_n(entries, copied, palette->entries.begin() + start);
  return copied;
}

UINT WINAPI GetSystemPaletteEntries(HDC dcHandle, UINT start, UINT count, LPPALETTEENTRY entries) {
  GDI_LOCK;
  // Reports entries only when the screen is 8-bit.
  if (!dcFromHandle(dcHandle) || winlayer::screen::current().bitsPerPixel != 8) return 0;
  const auto &colors = systemPalette();
  if (!entries) return 256;
  if (start >= 256) return 0;
  UINT copied = std::min<UINT>(count, 256 - start);
  for (UINT i = 0; i < copied; ++i) {
    uint32_t rgb = colors[start + i];
    entries[i] = PALETTEENTRY{BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb), 0};
  }
  return copied;
}

// Searches the palette's own entries, not the system palette, and returns an index into them.
UINT WINAPI GetNearestPaletteIndex(HPALETTE handle, COLORREF color) {
  GDI_LOCK;
  auto *palette = static_cast<Palette *>(lookup(handle, Kind::Palette));
  if (!palette) return CLR_INVALID;
  std::vector<uint32_t> colors;
  for (const PALETTEENTRY &entry : palette->entries) colors.push_back(entryPixel(entry));
  return static_cast<UINT>(nearestIndex(colors, pixelFromColorref(color)));
}
