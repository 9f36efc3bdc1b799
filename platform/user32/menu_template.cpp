// Menu templates: a header of two words (version 0, no extra bytes), then
// the items of the top level. Each item is a flags word, a command word
// unless it opens a pop-up, and a zero-terminated 16-bit text; a pop-up's
// items follow it, and MF_END marks the last item of each level.
#include <cstdint>

#include "menu.h"
#include "user32.h"

namespace winlayer::user32 {
namespace {

constexpr int kDeepestLevel = 16;

struct TemplateReader {
  const uint8_t *at;
  size_t left;
  bool failed = false;

  WORD word() {
    if (left < 2) {
      failed = true;
      return MF_END;
    }
    const WORD value = static_cast<WORD>(at[0] | (at[1] << 8));
    at += 2;
    left -= 2;
    return value;
  }
  std::string text() {
    std::string out;
    for (WORD c = word(); c != 0 && !failed; c = word()) out += c < 256 ? static_cast<char>(c) : '?';
    return out;
  }
};

bool readLevel(TemplateReader &in, HMENU menu, int depth) {
  if (depth > kDeepestLevel) return false;
  for (;;) {
    const WORD flags = in.word();
    const WORD id = (flags & MF_POPUP) ? 0 : in.word();
    const std::string text = in.text();
    if (in.failed) return false;
    const UINT kept = flags & ~MF_END;
    if (flags & MF_POPUP) {
      HMENU popup = CreatePopupMenu();
      if (!readLevel(in, popup, depth + 1) ||
          !AppendMenuA(menu, kept, reinterpret_cast<UINT_PTR>(popup), text.c_str())) {
        DestroyMenu(popup);
        return false;
      }
    } else if (!AppendMenuA(menu, kept, id, text.c_str())) {
      return false;
    }
    if (flags & MF_END) return true;
  }
}

HMENU loadTemplate(const void *data, size_t size) {
  TemplateReader in{static_cast<const uint8_t *>(data), size};
  const WORD version = in.word(), extra = in.word();
  if (in.failed || version != 0 || extra > in.left) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  in.at += extra;
  in.left -= extra;
  HMENU menu = CreateMenu();
  if (!readLevel(in, menu, 0)) {
    DestroyMenu(menu);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return menu;
}

}  // namespace
}  // namespace winlayer::user32

using namespace winlayer::user32;

HMENU WINAPI LoadMenuA(HINSTANCE instance, LPCSTR name) {
  const WinLayerResource *resource = findResource(instance, name, RT_MENU);
  if (resource == nullptr) return nullptr;
  return loadTemplate(resource->data, resource->size);
}

HMENU WINAPI LoadMenuIndirectA(LPCMENUTEMPLATEA menuTemplate) {
  if (menuTemplate == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The caller's template carries no size: its end marks are trusted as the platform trusts them.
  return loadTemplate(menuTemplate, SIZE_MAX / 2);
}
