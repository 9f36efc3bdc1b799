// The compiled form of resources: byte builders and the list of resources
// that the compiler emits.
#ifndef VRX_RC_RESOURCE_H
#define VRX_RC_RESOURCE_H

#include <cstdint>
#include <string>
#include <vector>

#include "script.h"

namespace rc {

// A resource type or name: a number, or an upper-case name.
struct ResourceId {
  bool numeric = true;
  uint16_t number = 0;
  std::string name;
};

struct Resource {
  ResourceId type;
  ResourceId name;
  std::vector<uint8_t> data;
};

class Bytes {
 public:
  void u8(uint8_t v) { data.push_back(v); }
  void u16(uint32_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  // Zero-terminated 16-bit text; script bytes are single-byte Latin text.
  void text(const std::string &s) {
    for (unsigned char c : s) u16(c);
    u16(0);
  }
  // A number (0xFFFF then the ordinal) or a text.
  void nameOrOrdinal(const ResourceId &id) {
    if (id.numeric) {
      u16(0xFFFF);
      u16(id.number);
    } else {
      text(id.name);
    }
  }
  void align4() {
    while (data.size() % 4) u8(0);
  }
  std::vector<uint8_t> data;
};

enum ResourceType : uint16_t {
  kCursor = 1,
  kBitmap = 2,
  kIcon = 3,
  kMenu = 4,
  kDialog = 5,
  kGroupCursor = 12,
  kGroupIcon = 14
};

// A name or number from the script: numbers and macros are numeric, other
// words and strings are names (upper case).
ResourceId readResourceId(Script &script);

// Statement compilers; each reads what follows the type keyword.
Resource compileDialog(Script &script, const ResourceId &name, bool extended);
Resource compileMenu(Script &script, const ResourceId &name);
// Bitmap, icon and cursor files; icons and cursors yield their images and a group.
void compileImageFile(Script &script, const ResourceId &name, uint16_t type, const std::string &path,
                      uint16_t &nextImageId, std::vector<Resource> &out);

}  // namespace rc

#endif
