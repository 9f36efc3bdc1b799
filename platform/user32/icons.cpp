// Icons, cursors and bitmaps from resources. An icon or cursor is decoded
// from the group directory's best match into 32-bit pixels with alpha;
// the predefined icons and cursors without a module are the layer's own.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <winlayer/display.h>

#include "icons.h"
#include "user32.h"

namespace winlayer::user32 {
namespace {

// Guards both sets below. loadShared takes it while holding its own lock; nothing here takes them
// in the other order.
std::mutex iconMutex;
// Kept for the process's life, like the platform's shared icons.
std::set<Icon *> &liveIcons() {
  // Allocated and never deleted, so no destructor ever runs on the set, not even at exit.
  static auto *all = new std::set<Icon *>;
  return *all;
}
// The icons LoadIconA and LoadCursorA gave: their callers never destroy them.
std::set<Icon *> &sharedIcons() {
  static auto *all = new std::set<Icon *>;
  return *all;
}

}  // namespace

// Takes ownership: the handle is the raw pointer, valid while it stays in the live set, and iconOf
// and DestroyIcon check each handle against that set.
HICON keep(std::unique_ptr<Icon> icon) {
  std::lock_guard<std::mutex> lock(iconMutex);
  Icon *raw = icon.release();
  liveIcons().insert(raw);
  return reinterpret_cast<HICON>(raw);
}

// A device-independent image of an icon: header, colour table, colour bits, mask bits.
std::unique_ptr<Icon> decodeImage(const uint8_t *data, size_t size, bool cursor) {
  // A cursor image starts with its 4-byte hot spot, before the header.
  POINT hotSpot{0, 0};
  if (cursor) {
    if (size < 4) return nullptr;
    hotSpot = {static_cast<LONG>(read16(data)), static_cast<LONG>(read16(data + 2))};
    data += 4;
    size -= 4;
  }
  if (size < 40 || read32(data) < 40) return nullptr;
  const uint32_t headerSize = read32(data);
  const int width = static_cast<int32_t>(read32(data + 4));
  // The header's height counts the colour image and the mask stacked together, so half of it is
  // the icon's height.
  const int height = static_cast<int32_t>(read32(data + 8)) / 2;
  const int bits = static_cast<int>(read16(data + 14));
  // Sizes are capped at 256, so the strides and offsets below stay small.
  if (width <= 0 || height <= 0 || width > 256 || height > 256) return nullptr;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return nullptr;
  uint32_t colors = bits <= 8 ? read32(data + 32) : 0;
  // A colour count of 0, or one above what the depth allows, means the full 2^bits. Example: 4
  // bits with a count of 0 gives 16 entries.
  if (bits <= 8 && (colors == 0 || colors > (1u << bits))) colors = 1u << bits;
  // Rows are padded to 4 bytes. Example: width 20 at 4 bits is 80 bits, rounded up to 96, a stride
  // of 12; its mask row of 20 bits takes 4 bytes.
  const size_t xorStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t andStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  const size_t paletteAt = headerSize, xorAt = paletteAt + colors * 4, andAt = xorAt + xorStride * height;
  // The colour bits must all be present; the mask may be missing or cut short, and then no pixel
  // counts as masked.
  if (headerSize > size || andAt > size) return nullptr;
  const bool hasMask = andAt + andStride * height <= size;
  auto icon = std::make_unique<Icon>();
  icon->width = width;
  icon->height = height;
  icon->hotSpot = hotSpot;
  icon->cursor = cursor;
  icon->pixels.resize(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    // Rows are stored bottom up, so output row 0 reads the last stored row.
    const uint8_t *line = data + xorAt + xorStride * (height - 1 - row);
    const uint8_t *mask = data + andAt + andStride * (height - 1 - row);
    for (int x = 0; x < width; ++x) {
      uint32_t argb;
      if (bits <= 8) {
        const int perByte = 8 / bits;
        // Packed pixels fill each byte from its high bits. Example: at 4 bits, x = 3 is in byte 1
        // with shift 0, the low nibble.
        const int shift = (perByte - 1 - x % perByte) * bits;
        const uint32_t index = (line[x / perByte] >> shift) & ((1u << bits) - 1);
        // An index past the palette takes the last entry.
        const uint8_t *entry = data + paletteAt + 4 * std::min(index, colors - 1);
        // Palette entries, like 24-bit pixels, are stored blue, green, red.
        argb = 0xFF000000u | (entry[2] << 16) | (entry[1] << 8) | entry[0];
      } else if (bits == 24) {
        const uint8_t *p = line + 3 * x;
        argb = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
      } else {
        argb = read32(line + 4 * x);
      }
      const bool transparent = hasMask && ((mask[x / 8] >> (7 - x % 8)) & 1);
      // A set mask bit makes a palette or 24-bit pixel fully transparent.
      if (bits != 32 && transparent) argb = 0;
      // 32-bit pixels keep their stored alpha, except that with no mask a zero alpha becomes
      // opaque.
      if (bits == 32 && (argb >> 24) == 0 && !transparent && !hasMask) argb |= 0xFF000000u;
      icon->pixels[static_cast<size_t>(row) * width + x] = argb;
    }
  }
  return icon;
}

// Nearest-neighbour scaling into a new copy; a size of 0 or less, or the source's own size, gives
// an unscaled copy. The hot spot scales too. Example: 32 to 48 wide maps x = 47 to 47*32/48 = 31.
std::unique_ptr<Icon> scaled(const Icon &source, int width, int height) {
  auto icon = std::make_unique<Icon>(source);
  if (width <= 0 || height <= 0 || (width == source.width && height == source.height)) return icon;
  icon->width = width;
  icon->height = height;
  icon->pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      icon->pixels[static_cast<size_t>(y) * width + x] =
          source.pixels[static_cast<size_t>(y * source.height / height) * source.width + x * source.width / width];
  icon->hotSpot = {source.hotSpot.x * width / source.width, source.hotSpot.y * height / source.height};
  return icon;
}

// Builds a bitmap from a packed DIB: header, colour table, then bits. A bitsAt of 0 means the bits
// follow the colour table.
HBITMAP bitmapFromDib(const uint8_t *dib, size_t size, size_t bitsAt) {
  BITMAPINFOHEADER header{};
  if (size < sizeof header) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  std::memcpy(&header, dib, sizeof header);
  uint32_t colors = header.biBitCount <= 8 ? header.biClrUsed : 0;
  if (header.biBitCount <= 8 && (colors == 0 || colors > (1u << header.biBitCount))) colors = 1u << header.biBitCount;
  // With bit fields, three DWORD masks follow the header in place of a colour table.
  if (header.biCompression == 3 /* BI_BITFIELDS */) colors = 3;
  const size_t tableEnd = static_cast<size_t>(header.biSize) + colors * 4;
  if (bitsAt == 0) bitsAt = tableEnd;
  // Example: width 100 at 24 bits gives (2400+31)/32*4 = 300 bytes a row.
  const int64_t stride = ((static_cast<int64_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
  // A negative height marks top-down rows; either way its magnitude is the row count.
  const int64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
  // Divided rather than multiplied: a wide, deep header overflows the product.
  if (header.biSize < sizeof header || header.biWidth <= 0 || tableEnd > size || bitsAt < tableEnd || bitsAt > size ||
      (stride > 0 && rows > static_cast<int64_t>(size - bitsAt) / stride)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // The bitmap is created for the screen's device context.
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &header, CBM_INIT, dib + bitsAt, reinterpret_cast<const BITMAPINFO *>(dib),
                                  DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

namespace {

// The layer's own pictures for the predefined names.
std::unique_ptr<Icon> builtIn(bool cursor) {
  // 32 by 32, with every pixel not drawn left transparent.
  auto icon = std::make_unique<Icon>();
  icon->width = icon->height = 32;
  icon->cursor = cursor;
  icon->pixels.assign(32 * 32, 0);
  auto set = [&](int x, int y, uint32_t color) { icon->pixels[y * 32 + x] = color; };
  if (cursor) {  // an arrow: black outline, white inside
    for (int y = 0; y < 19; ++y) {
      // The arrow's rows widen from 1 to 12 pixels at row 11, then narrow, row 12 being 12 wide
      // and row 18 six; row 18 is all outline.
      const int width = y < 12 ? y + 1 : 12 - (y - 12);
      for (int x = 0; x < width && x < 12; ++x)
        set(x, y, x == 0 || x == width - 1 || y == 18 ? 0xFF000000u : 0xFFFFFFFFu);
    }
  } else {  // a window: white body, navy title bar, black frame
    for (int y = 3; y < 29; ++y)
      for (int x = 2; x < 30; ++x) {
        const bool frame = x == 2 || x == 29 || y == 3 || y == 28;
        set(x, y, frame ? 0xFF000000u : y < 9 ? 0xFF000080u : 0xFFFFFFFFu);
      }
  }
  return icon;
}

// Picks an image from the group directory (a 6-byte header and 14-byte entries), then decodes the
// separate image resource whose id that entry gives.
HICON loadFromResources(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height) {
  const WinLayerResource *group = findResource(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  if (group == nullptr) return nullptr;
  const auto *dir = static_cast<const uint8_t *>(group->data);
  if (group->size < 6) return nullptr;
  // The count is capped by what the resource holds, so a count larger than the data never reads
  // past it.
  const uint32_t count = std::min<uint32_t>(read16(dir + 4), (group->size - 6) / 14);
  // The image whose size is nearest the wanted one; the deeper one on a tie.
  int best = -1, bestScore = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t *entry = dir + 6 + 14 * i;
    // Cursor entries store width and height as words, the height doubled; icon entries use a byte
    // each, where 0 means 256.
    int w = cursor ? static_cast<int>(read16(entry)) : (entry[0] ? entry[0] : 256);
    int h = cursor ? static_cast<int>(read16(entry + 2)) / 2 : (entry[1] ? entry[1] : 256);
    int score = std::abs(w - width) + std::abs(h - height);
    // Distance in size outweighs depth by a factor of 64, and a deeper image scores lower.
    // Example: wanted 32x32, a 32x32 4-bit entry scores -4 and an 8-bit one -8, which wins; a
    // 48x48 entry scores 2048 less its bits. With a wanted size of 0, the smallest image wins.
    score = score * 64 - static_cast<int>(read16(entry + 6));
    if (best < 0 || score < bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  if (best < 0) return nullptr;
  // The image's resource id is the entry's last word.
  const WORD id = static_cast<WORD>(read16(dir + 6 + 14 * best + 12));
  const WinLayerResource *image = findResource(instance, MAKEINTRESOURCEA(id), cursor ? RT_CURSOR : RT_ICON);
  if (image == nullptr) return nullptr;
  auto icon = decodeImage(static_cast<const uint8_t *>(image->data), image->size, cursor);
  if (!icon) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // The decoded image is scaled to the wanted size, or kept at its own size when width or height
  // is 0.
  return keep(scaled(*icon, width, height));
}

HICON loadIconOrCursor(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height) {
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Without a module, only numeric ids from 32512 to 32660 are served, from the layer's own
  // pictures.
  if (instance == nullptr && IS_INTRESOURCE(name)) {
    const WORD id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
    if (id < 32512 || id > 32660) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    // Icons use systemIcon's picture when it has one; cursors always use the built-in arrow. The
    // id is recorded so systemCursorId can report it.
    const Icon *system = cursor ? nullptr : systemIcon(id);
    std::unique_ptr<Icon> picture = scaled(system ? *system : *builtIn(cursor), width, height);
    picture->systemId = id;
    return keep(std::move(picture));
  }
  return loadFromResources(instance, name, cursor, width, height);
}

// One handle for each module, name, kind and size, however often it is
// loaded: a message box or a cursor handler loads its picture every time.
HICON loadShared(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height) {
  if (name == nullptr) return loadIconOrCursor(instance, name, cursor, width, height);
  std::string key;
  // A numeric name keys as "#" and its number, a string name upper-cased, so names differing only
  // in case share one handle.
  if (IS_INTRESOURCE(name)) {
    key = "#" + std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
  } else {
    for (const char *at = name; *at != '\0'; ++at)
      key += static_cast<char>(std::toupper(static_cast<unsigned char>(*at)));
  }
  using Key = std::tuple<HINSTANCE, std::string, bool, int, int>;
  // The lookup and the load run under one lock, so two threads asking for the same key get one
  // handle.
  static std::mutex loadMutex;
  static auto *loaded = new std::map<Key, HICON>;
  std::lock_guard<std::mutex> serialized(loadMutex);
  const Key wanted{instance, key, cursor, width, height};
  if (auto found = loaded->find(wanted); found != loaded->end()) return found->second;
  HICON handle = loadIconOrCursor(instance, name, cursor, width, height);
  // A failed load is not cached, so a later call tries again.
  if (handle == nullptr) return nullptr;
  {
    std::lock_guard<std::mutex> lock(iconMutex);
    // Marked shared before it is returned, so a DestroyIcon on it leaves it alive.
    sharedIcons().insert(reinterpret_cast<Icon *>(handle));
  }
  loaded->emplace(wanted, handle);
  return handle;
}

}  // namespace

// A handle outside the live set, such as one already destroyed, gives null.
const Icon *iconOf(HICON handle) {
  std::lock_guard<std::mutex> lock(iconMutex);
  auto *icon = reinterpret_cast<Icon *>(handle);
  return liveIcons().count(icon) ? icon : nullptr;
}

}  // namespace winlayer::user32

// Returns 0 for an unknown handle or for an icon that is not a cursor.
int winlayer::desktop::systemCursorId(HCURSOR cursor) {
  const winlayer::user32::Icon *icon = winlayer::user32::iconOf(cursor);
  return icon != nullptr && icon->cursor ? icon->systemId : 0;
}

using namespace winlayer::user32;

// Loaded at the system icon size through the shared cache: repeated calls return the same handle,
// which DestroyIcon leaves alive.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  return loadShared(instance, name, false, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return loadShared(instance, name, true, GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR));
}

// A bitmap resource is a DIB with no file header, so its bits are taken to follow its colour
// table.
HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  const WinLayerResource *resource = findResource(instance, name, RT_BITMAP);
  if (resource == nullptr) return nullptr;
  return bitmapFromDib(static_cast<const uint8_t *>(resource->data), resource->size, 0);
}

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
  const bool defaultSize = (flags & LR_DEFAULTSIZE) != 0;
  if (flags & LR_LOADFROMFILE) {
    // Without a size an image keeps its own, unless the default size is asked for.
    if (defaultSize && type != IMAGE_BITMAP) {
      const bool cursor = type == IMAGE_CURSOR;
      if (width == 0) width = GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON);
      if (height == 0) height = GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON);
    }
    return loadImageFile(name, type, width, height);
  }
  // LR_SHARED goes through the cache; without it, every call makes a new handle.
  const auto load = (flags & LR_SHARED) ? loadShared : loadIconOrCursor;
  switch (type) {
    // Bitmaps ignore the size and LR_SHARED.
    case IMAGE_BITMAP: return LoadBitmapA(instance, name);
    case IMAGE_ICON:
      return load(instance, name, false,
                  width         ? width
                  : defaultSize ? GetSystemMetrics(SM_CXICON)
                                : 0,
                  height        ? height
                  : defaultSize ? GetSystemMetrics(SM_CYICON)
                                : 0);
    case IMAGE_CURSOR:
      return load(instance, name, true,
                  width         ? width
                  : defaultSize ? GetSystemMetrics(SM_CXCURSOR)
                                : 0,
                  height        ? height
                  : defaultSize ? GetSystemMetrics(SM_CYCURSOR)
                                : 0);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

// Only icons and cursors are copied; a width or height of 0 keeps the source's. LR_COPYDELETEORG
// destroys the original after the copy is made, and a shared original survives that.
HANDLE WINAPI CopyImage(HANDLE image, UINT type, int width, int height, UINT flags) {
  if (type != IMAGE_ICON && type != IMAGE_CURSOR) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  const Icon *source = iconOf(static_cast<HICON>(image));
  if (source == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HICON copy = keep(scaled(*source, width ? width : source->width, height ? height : source->height));
  if (flags & LR_COPYDELETEORG) DestroyIcon(static_cast<HICON>(image));
  return copy;
}

BOOL WINAPI DestroyIcon(HICON handle) {
  std::lock_guard<std::mutex> lock(iconMutex);
  auto *icon = reinterpret_cast<Icon *>(handle);
  if (!liveIcons().count(icon)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A shared icon outlives the call: its other holders still draw it.
  if (sharedIcons().count(icon)) return TRUE;
  // The pointer leaves the live set before it is freed.
  liveIcons().erase(icon);
  delete icon;
  return TRUE;
}

BOOL WINAPI DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON handle) {
  const Icon *icon = iconOf(handle);
  if (icon == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  for (int row = 0; row < icon->height; ++row)
    for (int column = 0; column < icon->width; ++column) {
      const uint32_t argb = icon->pixels[static_cast<size_t>(row) * icon->width + column];
      // Nothing is blended: a pixel with alpha below 128 is skipped, any other is drawn opaque,
      // with one SetPixel call for each.
      if ((argb >> 24) < 128) continue;
      SetPixel(dc, x + column, y + row, RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
    }
  return TRUE;
}
