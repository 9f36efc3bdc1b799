// Icons, cursors and bitmaps from files: a .ico or .cur file (an icon
// directory of type 1 or 2, a cursor's entries carrying the hot spot), an
// animated .ani file (a RIFF "ACON" form whose "fram" list holds one .cur
// image per frame), of which the first frame is shown, and a .bmp file. Every
// size and offset comes from the file, so each is checked against what was
// read before it is used.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "icons.h"

namespace winlayer::user32 {
namespace {

constexpr long maximumFileSize = 16 << 20;  // far above any real cursor
constexpr size_t directorySize = 6, entrySize = 16, chunkHeaderSize = 8;

bool readWholeFile(const char *path, std::vector<uint8_t> &bytes) {
  std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path, "rb"), std::fclose);
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file.get());
  if (size < 0 || size > maximumFileSize || std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
  bytes.resize(static_cast<size_t>(size));
  return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

// The image of an icon (type 1) or cursor (type 2) directory whose width is
// nearest `wanted`.
std::unique_ptr<Icon> decodeDirectory(const uint8_t *data, size_t size, bool cursor, int wanted) {
  if (size < directorySize || read16(data) != 0 || read16(data + 2) != (cursor ? 2u : 1u)) return nullptr;
  const size_t count = std::min<size_t>(read16(data + 4), (size - directorySize) / entrySize);
  const uint8_t *best = nullptr;
  int bestDistance = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *entry = data + directorySize + entrySize * i;
    const int width = entry[0] ? entry[0] : 256;
    const int distance = std::abs(width - wanted);
    if (best == nullptr || distance < bestDistance) {
      best = entry;
      bestDistance = distance;
    }
  }
  if (best == nullptr) return nullptr;
  const size_t length = read32(best + 8), offset = read32(best + 12);
  if (offset > size || length > size - offset) return nullptr;
  std::unique_ptr<Icon> icon = decodeImage(data + offset, length, false);
  if (!icon || !cursor) return icon;
  icon->cursor = true;
  icon->hotSpot = {static_cast<LONG>(std::min<uint32_t>(read16(best + 4), icon->width - 1)),
                   static_cast<LONG>(std::min<uint32_t>(read16(best + 6), icon->height - 1))};
  return icon;
}

// Calls `visit` with each chunk of a RIFF chunk sequence until it returns true.
template <typename Visit>
bool forEachChunk(const uint8_t *data, size_t size, Visit visit) {
  size_t at = 0;
  while (size - at >= chunkHeaderSize) {
    const std::string_view id(reinterpret_cast<const char *>(data + at), 4);
    const size_t length = read32(data + at + 4);
    const uint8_t *body = data + at + chunkHeaderSize;
    if (length > size - at - chunkHeaderSize) return false;
    if (visit(id, body, length)) return true;
    at += chunkHeaderSize + length + (length & 1);
    if (at > size) return false;
  }
  return false;
}

std::unique_ptr<Icon> decodeFirstFrame(const uint8_t *data, size_t size) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "ACON", 4) != 0) return nullptr;
  const size_t formSize = std::min<size_t>(read32(data + 4), size - 8);
  if (formSize < 4) return nullptr;
  std::unique_ptr<Icon> frame;
  forEachChunk(data + 12, formSize - 4, [&](std::string_view id, const uint8_t *body, size_t length) {
    if (id != "LIST" || length < 4 || std::memcmp(body, "fram", 4) != 0) return false;
    forEachChunk(body + 4, length - 4, [&](std::string_view inner, const uint8_t *image, size_t imageLength) {
      if (inner != "icon") return false;
      frame = decodeDirectory(image, imageLength, true, GetSystemMetrics(SM_CXCURSOR));
      return true;
    });
    return true;
  });
  return frame;
}

std::unique_ptr<Icon> decodeCursorFile(const std::vector<uint8_t> &bytes, int wanted) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0
             ? decodeFirstFrame(bytes.data(), bytes.size())
             : decodeDirectory(bytes.data(), bytes.size(), true, wanted);
}

// A .bmp file: its 14-byte file header gives where the pixel rows start.
HBITMAP decodeBitmapFile(const std::vector<uint8_t> &bytes) {
  constexpr size_t fileHeaderSize = 14;
  if (bytes.size() < fileHeaderSize + sizeof(BITMAPINFOHEADER) || bytes[0] != 'B' || bytes[1] != 'M' ||
      read32(&bytes[10]) < fileHeaderSize) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // The DIB after the file header is read as the GDI's records: align it.
  const size_t dibSize = bytes.size() - fileHeaderSize;
  std::vector<uint32_t> dib((dibSize + 3) / 4);
  std::memcpy(dib.data(), bytes.data() + fileHeaderSize, dibSize);
  return bitmapFromDib(reinterpret_cast<const uint8_t *>(dib.data()), dibSize, read32(&bytes[10]) - fileHeaderSize);
}

}  // namespace

HANDLE loadImageFile(LPCSTR path, UINT type, int width, int height) {
  if (path == nullptr || (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (type == IMAGE_BITMAP) return decodeBitmapFile(bytes);
  const bool cursor = type == IMAGE_CURSOR;
  const int wanted = width > 0 ? width : GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON);
  std::unique_ptr<Icon> icon =
      cursor ? decodeCursorFile(bytes, wanted) : decodeDirectory(bytes.data(), bytes.size(), false, wanted);
  if (!icon) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return keep(scaled(*icon, width, height));
}

}  // namespace winlayer::user32

HCURSOR WINAPI LoadCursorFromFileA(LPCSTR path) {
  return static_cast<HCURSOR>(winlayer::user32::loadImageFile(path, IMAGE_CURSOR, 0, 0));
}
