// Menu records: creation, destruction, editing and the state of items. An
// item is named by its command id (searched through the submenus too) or by
// its position, as MF_BYPOSITION says.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "menu.h"

namespace winlayer::user32 {
namespace {

// Only these bits are kept in a stored item, so call-time bits such as MF_BYPOSITION never reach
// the record and cannot change later lookups.
constexpr UINT kKeptFlags = MF_GRAYED | MF_DISABLED | MF_BITMAP | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK |
                            MF_MENUBREAK | MF_OWNERDRAW | MFT_RADIOCHECK | MF_SEPARATOR | MF_HELP;
// Doubles as the "append" position for insertAt and as the -1 error result of the state functions.
constexpr UINT kFailed = static_cast<UINT>(-1);

struct Menu {
  std::vector<MenuItem> items;
};

// Guards `menus` and every record in it. The helpers in this namespace other than newMenu,
// insertAt, removeItem and changeFlags expect the caller to hold it already; the mutex is not
// recursive, so they must not lock again.
std::mutex menuMutex;
std::unordered_map<HMENU, std::unique_ptr<Menu>> menus;
// Handles are plain counter values handed out in steps of 4 and are not backed by memory; a
// destroyed menu's value is not given out again by this counter.
uintptr_t nextMenu = 0x20010;

// Sets ERROR_INVALID_MENU_HANDLE for an unknown handle. This also happens when a search meets a
// submenu item whose menu is gone.
Menu *recordOf(HMENU handle) {
  auto found = menus.find(handle);
  if (found == menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return found->second.get();
}

// The menu that holds an item and the item's position there.
struct Found {
  Menu *menu = nullptr;
  size_t index = 0;
};

// Searches depth-first in item order and returns the first match, which may sit in a submenu. The
// depth cap stops the recursion when a menu is inserted into itself or its own submenu.
Found findByCommand(Menu *menu, UINT id, int depth = 0) {
  if (depth > 32) return {};
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem &item = menu->items[i];
    // A pop-up item's id holds its submenu handle, so pop-up items are never matched by command.
    if (!(item.flags & MF_POPUP) && item.id == id) return {menu, i};
    if (item.flags & MF_POPUP) {
      if (Menu *inner = recordOf(item.popup)) {
        Found found = findByCommand(inner, id, depth + 1);
        if (found.menu != nullptr) return found;
      }
    }
  }
  return {};
}

Found find(HMENU handle, UINT item, UINT flags) {
  Menu *menu = recordOf(handle);
  if (menu == nullptr) return {};
  // A position past the end gives an empty Found without setting an error code.
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? Found{menu, item} : Found{};
  return findByCommand(menu, item);
}

// Builds the record for the insert and modify calls.
MenuItem itemOf(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuItem item;
  item.flags = flags & kKeptFlags;
  if (flags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(idOrPopup);
  // For a pop-up the handle is stored in both `popup` and `id`.
  item.id = idOrPopup;
  const bool isString = !(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW));
  // A text given as IS_INTRESOURCE (a small integer, not a pointer) is not read, so the item text
  // stays empty.
  if (isString && text != nullptr && !IS_INTRESOURCE(text)) item.text = text;
  // For example, AppendMenuA(m, MF_STRING, 0, nullptr) stores a separator, while the same call
  // with id 5 stores an empty string item.
  if (isString && (text == nullptr || item.text.empty()) && !(flags & MF_POPUP) && idOrPopup == 0)
    item.flags |= MF_SEPARATOR;  // an empty item without id is a separator, as templates write it
  return item;
}

// Removes the record first and keeps it alive in `menu` while its submenus go. A cycle back to
// this handle therefore finds nothing and stops, with the depth cap as a second bound. The caller
// holds menuMutex.
void destroyRecord(HMENU handle, int depth) {
  auto found = menus.find(handle);
  if (found == menus.end() || depth > 32) return;
  std::unique_ptr<Menu> menu = std::move(found->second);
  menus.erase(found);
  for (const MenuItem &item : menu->items)
    if (item.flags & MF_POPUP) destroyRecord(item.popup, depth + 1);
}

HMENU newMenu() {
  std::lock_guard<std::mutex> lock(menuMutex);
  HMENU handle = reinterpret_cast<HMENU>(nextMenu);
  nextMenu += 4;
  menus[handle] = std::make_unique<Menu>();
  return handle;
}

// `position` is kFailed to append. Otherwise it is a position or a command id, as `flags` says.
bool insertAt(HMENU handle, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  std::lock_guard<std::mutex> lock(menuMutex);
  Menu *menu = recordOf(handle);
  if (menu == nullptr) return false;
  // A pop-up item must name a live menu record.
  if ((flags & MF_POPUP) && menus.find(reinterpret_cast<HMENU>(idOrPopup)) == menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  Found at{menu, menu->items.size()};
  if (position != kFailed) {
    // A command id found in a submenu puts the new item into that submenu, just before the found
    // item.
    at = find(handle, position, flags);
    if (at.menu == nullptr) {
      // An unknown command id fails, but a position past the end appends.
      if (!(flags & MF_BYPOSITION)) return false;
      at = {menu, menu->items.size()};  // past the end: appended, as the platform does
    }
  }
  // Insertion is before `index`, so index == size appends. For example, inserting at 1 into [A, B]
  // gives [A, new, B].
  at.menu->items.insert(at.menu->items.begin() + static_cast<long>(at.index), itemOf(flags, idOrPopup, text));
  return true;
}

bool removeItem(HMENU handle, UINT position, UINT flags, bool destroyPopup) {
  std::lock_guard<std::mutex> lock(menuMutex);
  Found at = find(handle, position, flags);
  if (at.menu == nullptr) return false;
  // Copied, because the erase below invalidates any reference into the vector.
  const MenuItem item = at.menu->items[at.index];
  at.menu->items.erase(at.menu->items.begin() + static_cast<long>(at.index));
  // Only DeleteMenu destroys the submenu; RemoveMenu leaves the record alive for the caller to
  // reuse.
  if (destroyPopup && (item.flags & MF_POPUP)) destroyRecord(item.popup, 0);
  return true;
}

// Replaces the bits of `mask` in an item's flags; the old flags, or -1.
UINT changeFlags(HMENU handle, UINT item, UINT flags, UINT mask, UINT bits) {
  std::lock_guard<std::mutex> lock(menuMutex);
  // `flags` is the caller's check or enable value, whose MF_BYPOSITION bit picks the lookup mode.
  Found at = find(handle, item, flags);
  if (at.menu == nullptr) return kFailed;
  MenuItem &target = at.menu->items[at.index];
  const UINT old = target.flags;
  // For example, old = MF_CHECKED | MF_GRAYED, mask = MF_CHECKED and bits = MF_UNCHECKED leave
  // only MF_GRAYED; bits outside the mask never change.
  target.flags = (old & ~mask) | (bits & mask);
  return old;
}

}  // namespace

// Returns a copy, so callers can walk the items without holding the lock while other threads edit
// the menu.
std::vector<MenuItem> menuItems(HMENU handle) {
  std::lock_guard<std::mutex> lock(menuMutex);
  auto found = menus.find(handle);
  return found == menus.end() ? std::vector<MenuItem>() : found->second->items;
}

// An '&' is dropped and the next character is kept as is, so "A&&B" shows "A&B" and "&Open" shows
// "Open". A trailing '&' stays.
std::string shownText(const std::string &text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// A doubled '&' is stepped over, so "Fish && &Chips" gives 'C'. A text that ends in '&' has no
// mnemonic.
char mnemonicOf(const std::string &text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    ++i;
  }
  return 0;
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

// Bar menus and pop-up menus get the same empty record; nothing distinguishes them here.
HMENU WINAPI CreateMenu(void) { return newMenu(); }

HMENU WINAPI CreatePopupMenu(void) { return newMenu(); }

// Destroys the submenus of all pop-up items as well, recursively.
BOOL WINAPI DestroyMenu(HMENU handle) {
  std::lock_guard<std::mutex> lock(menuMutex);
  if (recordOf(handle) == nullptr) return FALSE;
  destroyRecord(handle, 0);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU handle) {
  std::lock_guard<std::mutex> lock(menuMutex);
  return menus.count(handle) != 0;
}

// kFailed sends the item to the end, so no position lookup happens.
BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  return insertAt(menu, kFailed, flags & ~MF_BYPOSITION, idOrPopup, text);
}

BOOL WINAPI InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  return insertAt(menu, position, flags, idOrPopup, text);
}

// The item is replaced whole, so its check and gray state are kept only if `flags` carries them. A
// command id may match an item inside a submenu.
BOOL WINAPI ModifyMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  std::lock_guard<std::mutex> lock(menuMutex);
  Found at = find(handle, position, flags);
  if (at.menu == nullptr) return FALSE;
  if ((flags & MF_POPUP) && menus.find(reinterpret_cast<HMENU>(idOrPopup)) == menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  MenuItem &item = at.menu->items[at.index];
  const MenuItem old = item;
  item = itemOf(flags, idOrPopup, text);
  // A replaced submenu goes with its item, as the platform does.
  if ((old.flags & MF_POPUP) && old.popup != item.popup) destroyRecord(old.popup, 0);
  return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, true); }

BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, false); }

// Returns MF_CHECKED or MF_UNCHECKED for the old state, or -1 when the item is not found.
DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT check) {
  const UINT old = changeFlags(menu, item, check, MF_CHECKED, check);
  return old == kFailed ? kFailed : (old & MF_CHECKED);
}

BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  const UINT old = changeFlags(menu, item, enable, MF_GRAYED | MF_DISABLED, enable);
  // Returns the old MF_GRAYED/MF_DISABLED bits, or -1 when the item is not found.
  return static_cast<BOOL>(old == kFailed ? kFailed : (old & (MF_GRAYED | MF_DISABLED)));
}

// `first`, `last` and `check` are looked up in the same mode, and all three must resolve into one
// menu.
BOOL WINAPI CheckMenuRadioItem(HMENU handle, UINT first, UINT last, UINT check, UINT flags) {
  std::lock_guard<std::mutex> lock(menuMutex);
  Found from = find(handle, first, flags), to = find(handle, last, flags), chosen = find(handle, check, flags);
  if (from.menu == nullptr || from.menu != to.menu || chosen.menu != from.menu) return FALSE;
  // The range is inclusive in either order. For example, first = 2 and last = 0 cover positions 0
  // to 2.
  const size_t begin = std::min(from.index, to.index), end = std::max(from.index, to.index);
  if (chosen.index < begin || chosen.index > end) return FALSE;
  for (size_t i = begin; i <= end; ++i) {
    MenuItem &item = from.menu->items[i];
    // Separators in the range keep their flags. Other items only lose MF_CHECKED and keep any
    // MFT_RADIOCHECK they had.
    if (item.flags & MF_SEPARATOR) continue;
    if (i == chosen.index)
      item.flags |= MF_CHECKED | MFT_RADIOCHECK;
    else
      item.flags &= ~MF_CHECKED;
  }
  return TRUE;
}

UINT WINAPI GetMenuState(HMENU handle, UINT item, UINT flags) {
  std::lock_guard<std::mutex> lock(menuMutex);
  Found at = find(handle, item, flags);
  if (at.menu == nullptr) return kFailed;
  const MenuItem &found = at.menu->items[at.index];
  if (found.flags & MF_POPUP) {
    Menu *inner = recordOf(found.popup);
    const UINT count = inner != nullptr ? static_cast<UINT>(inner->items.size()) : 0;
    // For a pop-up, the submenu's item count is in bits 8 and up, above the low byte of the flags.
    // For example, 3 items give 0x300 | (flags & 0xFF).
    return (count << 8) | (found.flags & 0xFF);
  }
  return found.flags;
}

int WINAPI GetMenuItemCount(HMENU handle) {
  std::lock_guard<std::mutex> lock(menuMutex);
  Menu *menu = recordOf(handle);
  return menu != nullptr ? static_cast<int>(menu->items.size()) : -1;
}

// A negative position becomes a huge unsigned value, fails the range check and returns -1, as a
// pop-up item also does.
UINT WINAPI GetMenuItemID(HMENU handle, int position) {
  std::lock_guard<std::mutex> lock(menuMutex);
  Found at = find(handle, static_cast<UINT>(position), MF_BYPOSITION);
  if (at.menu == nullptr || (at.menu->items[at.index].flags & MF_POPUP)) return kFailed;
  return static_cast<UINT>(at.menu->items[at.index].id);
}

HMENU WINAPI GetSubMenu(HMENU handle, int position) {
  std::lock_guard<std::mutex> lock(menuMutex);
  Found at = find(handle, static_cast<UINT>(position), MF_BYPOSITION);
  if (at.menu == nullptr || !(at.menu->items[at.index].flags & MF_POPUP)) return nullptr;
  return at.menu->items[at.index].popup;
}

// Copies the stored text with its '&' marks and tab. A null buffer or size <= 0 returns the full
// length; otherwise the text is cut to size-1 characters. For example, "&Open" with size 3 copies
// "&O" and returns 2.
int WINAPI GetMenuStringA(HMENU handle, UINT item, LPSTR buffer, int size, UINT flags) {
  std::lock_guard<std::mutex> lock(menuMutex);
  Found at = find(handle, item, flags);
  if (at.menu == nullptr) return 0;
  const std::string &text = at.menu->items[at.index].text;
  if (buffer == nullptr || size <= 0) return static_cast<int>(text.size());
  const size_t copied = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}
