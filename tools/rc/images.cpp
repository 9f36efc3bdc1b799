// Bitmap, icon and cursor files. A bitmap resource is the file without its
// 14-byte file header. An icon or cursor file becomes one resource per image
// plus a group directory that names the images by their ids; a cursor image
// starts with its hot spot.
#include <fstream>
#include <iterator>

#include "resource.h"

namespace rc {
namespace {

std::vector<uint8_t> readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian readers of 16 and 32 bits.
uint32_t read16(const std::vector<uint8_t> &d, size_t at) { return d[at] | (d[at + 1] << 8); }
uint32_t read32(const std::vector<uint8_t> &d, size_t at) { return read16(d, at) | (read16(d, at + 2) << 16); }

}  // namespace

// nextImageId is shared by every icon and cursor statement of one script, so their image resources
// never share an id. Resources are appended to `out`.
void compileImageFile(Script &script, const ResourceId &name, uint16_t type, const std::string &path,
                      uint16_t &nextImageId, std::vector<Resource> &out) {
  (void)script;
  std::vector<uint8_t> file = readFile(path);
  if (type == kBitmap) {
    // Needs at least the 14-byte file header plus a 12-byte info header. The resource keeps
    // everything after the file header.
    if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M') throw ScriptError(path + ": not a bitmap file");
    out.push_back({{true, kBitmap, {}}, name, std::vector<uint8_t>(file.begin() + 14, file.end())});
    return;
  }
  const bool cursor = type == kCursor;
  // File header: reserved 0, type (1 icon, 2 cursor), image count.
  if (file.size() < 6 || read16(file, 0) != 0 || read16(file, 2) != (cursor ? 2u : 1u))
    throw ScriptError(path + (cursor ? ": not a cursor file" : ": not an icon file"));
  const uint32_t count = read16(file, 4);
  // Directory entries are 16 bytes after the 6-byte header; for example, 3 images need 54 bytes.
  if (count == 0 || file.size() < 6 + 16 * count) throw ScriptError(path + ": truncated directory");
  Bytes group;
  group.u16(0);
  group.u16(cursor ? 2 : 1);
  group.u16(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * i;
    const uint32_t size = read32(file, entry + 8), offset = read32(file, entry + 12);
    // Size is compared with the bytes left after offset, so offset + size is never computed and
    // cannot overflow.
    if (offset > file.size() || size > file.size() - offset || size < 16)
      throw ScriptError(path + ": image outside the file");
    std::vector<uint8_t> image(file.begin() + offset, file.begin() + offset + size);
    // A PNG image has no bitmap header, so it counts as 32 bits; other images give their bit count
    // at byte 14 of the info header.
    const bool png = image[0] == 0x89 && image[1] == 'P';
    const uint32_t bitCount = png ? 32 : read16(image, 14);
    const uint16_t id = nextImageId++;
    // A directory width or height of 0 means 256.
    uint32_t width = file[entry], height = file[entry + 1];
    if (cursor) {
      Bytes withHotSpot;
      // Cursor directory entries hold the hot spot where an icon's planes and bit count sit; it
      // goes in front of the image.
      withHotSpot.u16(read16(file, entry + 4));
      withHotSpot.u16(read16(file, entry + 6));
      withHotSpot.data.insert(withHotSpot.data.end(), image.begin(), image.end());
      image = std::move(withHotSpot.data);
      group.u16(width ? width : 256);
      group.u16((height ? height : 256) * 2);  // cursor groups count the mask rows too
      group.u16(1);
      group.u16(bitCount);
    } else {
      group.u8(static_cast<uint8_t>(width));
      group.u8(static_cast<uint8_t>(height));
      group.u8(file[entry + 2]);
      group.u8(0);
      group.u16(1);
      group.u16(bitCount);
    }
    // The recorded size is that of the stored image, which for cursors includes the 4 hot spot
    // bytes.
    group.u32(static_cast<uint32_t>(image.size()));
    group.u16(id);
    out.push_back({{true, type, {}}, {true, id, {}}, std::move(image)});
  }
  // The group resource follows its images and takes the statement's name.
  out.push_back({{true, static_cast<uint16_t>(cursor ? kGroupCursor : kGroupIcon), {}}, name, std::move(group.data)});
}

}  // namespace rc
