// The menu session of a thread: what is open and highlighted while a person
// moves through a menu bar or a tracked pop-up. The bar's session does not
// block: keys and clicks arrive as the agent or the desktop delivers them,
// and a chosen command is sent to the window once every pop-up has closed.
// TrackPopupMenu runs the same session inside a modal loop of its own.
#include <winlayer/agent.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "menu.h"

namespace winlayer::user32 {
namespace {

// One open pop-up. `window` stays null until its pop-up window is created, and `selected` is an
// index into the menu's items, or -1 when nothing is highlighted.
struct Level {
  HMENU menu;
  HWND window;
  int selected;
};

// State shared by every step of one menu session. `levels[0]` is the pop-up under the bar item, or
// the tracked pop-up; each later level is the submenu of the item selected one level up. `barItem`
// is -1 when no bar item is highlighted. `done` is set only by finish, and `chosen` keeps the
// command id, or 0 when the menu was cancelled. `notify` false keeps the owner from hearing
// WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP and WM_EXITMENULOOP.
struct Session {
  HWND owner = nullptr;
  HMENU bar = nullptr;  // null for a tracked pop-up
  int barItem = -1;
  std::vector<Level> levels;
  bool tracked = false;
  bool notify = true;
  bool done = false;
  UINT chosen = 0;
};

// Held by shared_ptr so that callers can copy it (`auto session = current`) and keep reading it
// after finish resets `current`. The TrackPopupMenu loop relies on this to read `done` and
// `chosen` once the session has ended.
thread_local std::shared_ptr<Session> current;
// The key whose release belongs to the press that closed the menu.
thread_local WPARAM releaseToSwallow = 0;

// Grayed, disabled and separator items can neither be chosen nor opened.
bool unavailable(const MenuItem &item) { return (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) != 0; }

// Invalidates the whole window with erase, then paints it at once. Windows that are null or
// already destroyed are skipped.
void repaint(HWND window) {
  if (window == nullptr || !IsWindow(window)) return;
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

// The bar is drawn in the owner's non-client area, so its frame is marked dirty and painted at
// once. A tracked pop-up has no bar, so nothing is redrawn for it.
void redrawBar(const Session &session) {
  if (session.bar == nullptr || !IsWindow(session.owner)) return;
  invalidateFrame(session.owner);
  paintNow(session.owner);
}

// Closes levels from the deepest up to and including index `first`; 0 closes them all. Each level
// leaves the list before its window is destroyed, so lookups made during destruction no longer
// find it.
void closeFrom(Session &session, size_t first) {
  while (session.levels.size() > first) {
    HWND window = session.levels.back().window;
    session.levels.pop_back();
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
  }
}

// Returns the first item that is not a separator, even if it is grayed, or -1 for an empty menu or
// one made only of separators. Keyboard opens use it as the starting highlight.
int firstSelectable(HMENU menu) {
  const std::vector<MenuItem> items = menuItems(menu);
  for (size_t i = 0; i < items.size(); ++i)
    if (!(items[i].flags & MF_SEPARATOR)) return static_cast<int>(i);
  return -1;
}

// Compares the letter exactly as passed; callers upper-case it first. The first match wins, and -1
// means no match.
int itemWithMnemonic(HMENU menu, char letter) {
  const std::vector<MenuItem> items = menuItems(menu);
  for (size_t i = 0; i < items.size(); ++i)
    if (!(items[i].flags & MF_SEPARATOR) && mnemonicOf(items[i].text) == letter) return static_cast<int>(i);
  return -1;
}

// "Files > Quit": the shown texts from the bar to the chosen item.
std::string pathOf(const Session &session) {
  // An index out of range, such as -1 when nothing is selected, adds no segment, so a closed bar
  // gives an empty path.
  std::string path;
  auto add = [&](HMENU menu, int index) {
    const std::vector<MenuItem> items = menuItems(menu);
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    if (!path.empty()) path += " > ";
    path += shownText(items[static_cast<size_t>(index)].text);
  };
  if (session.bar != nullptr) add(session.bar, session.barItem);
  for (const Level &level : session.levels) add(level.menu, level.selected);
  return path;
}

// Runs at most once per session. `current` is reset before any message goes out, so the owner's
// handlers may start a new session. WM_EXITMENULOOP reaches the owner before WM_COMMAND. A tracked
// session sends no command here; TrackPopupMenu reads `chosen` after its loop wakes.
void finish(const std::shared_ptr<Session> &session, UINT command) {
  if (session->done) return;
  // The path must be read before closeFrom empties `levels`.
  const std::string path = command != 0 ? pathOf(*session) : std::string();
  closeFrom(*session, 0);
  session->barItem = -1;
  session->done = true;
  session->chosen = command;
  // Resets `current` only while it is still this session; a newer session may already have
  // replaced it.
  if (current == session) current.reset();
  redrawBar(*session);
  HWND owner = session->owner;
  // If the owner was destroyed, nothing is sent or recorded.
  if (!IsWindow(owner)) return;
  if (session->notify) SendMessageA(owner, WM_EXITMENULOOP, session->tracked, 0);
  if (command != 0) winlayer::agent::record({"Menu", winlayer::agent::text(owner), path, "chosen"});
  if (session->tracked) {
    PostMessageA(owner, WM_NULL, 0, 0);  // wakes the tracking loop
    return;
  }
  if (command != 0) SendMessageA(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// Opens a pop-up below a bar item or beside its parent's item; the owner
// hears of it first, so that it can check and gray the items.
void openPopup(const std::shared_ptr<Session> &session, HMENU popup, int indexInParent, POINT at, bool keyboard) {
  // WM_INITMENUPOPUP goes out before the level exists. The handler may end the session or destroy
  // the menu, and both are checked next. A keyboard open highlights the first selectable item; a
  // mouse open highlights none.
  if (session->notify)
    SendMessageA(session->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(indexInParent, FALSE));
  if (session->done || !IsMenu(popup)) return;
  session->levels.push_back({popup, nullptr, keyboard ? firstSelectable(popup) : -1});
  HWND window = createPopupWindow(popup, at, session->owner);
  // Creating the window can re-enter the session and change `levels`, so the handle is stored only
  // if the last level is still this menu.
  if (!session->levels.empty() && session->levels.back().menu == popup) session->levels.back().window = window;
  repaint(window);
}

void highlightBar(const std::shared_ptr<Session> &session, int index) {
  closeFrom(*session, 0);
  session->barItem = index;
  redrawBar(*session);
}

// The bar item is highlighted even when it is unavailable. An item without a pop-up is a command
// on the bar itself: it is chosen only when `activate` is set, so keyboard moves along the bar
// just highlight it. A pop-up opens at the cell's bottom-left corner on screen. For example, a
// window at (100, 50) and a cell with left 40 and bottom 38 give (140, 88).
void openBarItem(const std::shared_ptr<Session> &session, int index, bool keyboard, bool activate) {
  const std::vector<MenuItem> items = menuItems(session->bar);
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  highlightBar(session, index);
  const MenuItem &item = items[static_cast<size_t>(index)];
  if (unavailable(item)) return;
  if (!(item.flags & MF_POPUP)) {
    if (activate) finish(session, static_cast<UINT>(item.id));
    return;
  }
  const std::vector<RECT> cells = menuBarItemRects(session->owner);
  if (static_cast<size_t>(index) >= cells.size()) return;
  const RECT &cell = cells[static_cast<size_t>(index)];
  const RECT window = windowRectOnScreen(session->owner);
  openPopup(session, item.popup, index, {window.left + cell.left, window.top + cell.bottom}, keyboard);
}

// Closes anything below `level`, then opens the submenu level with its item's top, overlapping the
// parent pop-up's right edge by 3 pixels.
void openSubmenu(const std::shared_ptr<Session> &session, size_t level, int index, bool keyboard) {
  const std::vector<MenuItem> items = menuItems(session->levels[level].menu);
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  const MenuItem &item = items[static_cast<size_t>(index)];
  if (!(item.flags & MF_POPUP) || unavailable(item)) return;
  closeFrom(*session, level + 1);
  HWND parent = session->levels[level].window;
  const RECT cell = popupItemRect(parent, index);
  POINT at{0, cell.top};
  ClientToScreen(parent, &at);
  at.x = windowRectOnScreen(parent).right - 3;
  openPopup(session, item.popup, index, at, keyboard);
}

// Selecting closes any submenu below this level, so a stale submenu never stays open beside a new
// highlight.
void select(const std::shared_ptr<Session> &session, size_t level, int index) {
  closeFrom(*session, level + 1);
  session->levels[level].selected = index;
  repaint(session->levels[level].window);
}

// A click or Enter on an item of an open pop-up.
void chooseIn(const std::shared_ptr<Session> &session, size_t level, int index, bool keyboard) {
  // Selects the item first, so it is shown highlighted and pathOf sees it. A submenu item opens
  // its submenu; any other item ends the session with its id.
  const std::vector<MenuItem> items = menuItems(session->levels[level].menu);
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  const MenuItem &item = items[static_cast<size_t>(index)];
  if (unavailable(item)) return;
  select(session, level, index);
  if (item.flags & MF_POPUP)
    openSubmenu(session, level, index, keyboard);
  else
    finish(session, static_cast<UINT>(item.id));
}

// Steps with wrap-around and skips separators, trying at most `count` times. With 5 items and 4
// selected, +1 gives 0. From -1, down starts at 0 and up starts at 4.
void moveSelection(const std::shared_ptr<Session> &session, int step) {
  Level &level = session->levels.back();
  const std::vector<MenuItem> items = menuItems(level.menu);
  const int count = static_cast<int>(items.size());
  int index = level.selected;
  for (int tries = 0; tries < count; ++tries) {
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (!(items[static_cast<size_t>(index)].flags & MF_SEPARATOR)) break;
  }
  if (count > 0) select(session, session->levels.size() - 1, index);
}

// A bar with no highlight counts as item 0. When a pop-up is open, the neighbouring item opens
// too, with a keyboard highlight but no activation.
void moveOnBar(const std::shared_ptr<Session> &session, int step) {
  const int count = static_cast<int>(menuItems(session->bar).size());
  if (count == 0) return;
  const int index = (std::max(session->barItem, 0) + step + count) % count;
  if (session->levels.empty())
    highlightBar(session, index);
  else
    openBarItem(session, index, true, false);
}

int levelOf(const Session &session, HWND popup) {
  for (size_t i = 0; i < session.levels.size(); ++i)
    if (session.levels[i].window == popup) return static_cast<int>(i);
  return -1;
}

bool isPopupOf(const Session &session, HWND window) { return levelOf(session, window) >= 0; }

}  // namespace

// Sessions are per thread, so this tells only whether the calling thread has one open.
bool menuSessionActive() { return current != nullptr; }

HWND menuSessionOwner() { return current ? current->owner : nullptr; }

// Returns -1 when there is no session or the window is not one of its pop-ups.
int sessionSelection(HWND popup) {
  if (!current) return -1;
  const int level = levelOf(*current, popup);
  return level < 0 ? -1 : current->levels[static_cast<size_t>(level)].selected;
}

// Only the session's owner gets a highlight index; every other window gets -1.
int sessionBarHighlight(HWND window) { return current && current->owner == window ? current->barItem : -1; }

void cancelMenuSession() {
  if (auto session = current) finish(session, 0);
}

// Arrow, Enter and Escape keys act on the deepest level. Escape and Left close only a submenu, or
// the bar's pop-up, leaving the bar highlighted; with a lone tracked pop-up, Escape ends the
// session and Left does nothing. Left and Right move along the bar when there is no submenu to
// close or open.
bool menuSessionKey(WPARAM key, char character) {
  auto session = current;
  if (!session) return false;
  const bool open = !session->levels.empty();
  switch (key) {
    case VK_MENU:
    case VK_F10: finish(session, 0); break;
    case VK_ESCAPE:
      if (session->levels.size() > 1 || (open && session->bar != nullptr))
        closeFrom(*session, session->levels.size() - 1);
      else
        finish(session, 0);
      break;
    case VK_LEFT:
      if (session->levels.size() > 1)
        closeFrom(*session, session->levels.size() - 1);
      else if (session->bar != nullptr)
        moveOnBar(session, -1);
      break;
    case VK_RIGHT: {
      // With nothing open, a level with no menu and no selection makes `submenu` false, so Right
      // moves along the bar.
      const Level &deepest = open ? session->levels.back() : Level{nullptr, nullptr, -1};
      const std::vector<MenuItem> items = menuItems(deepest.menu);
      const bool submenu = deepest.selected >= 0 && deepest.selected < static_cast<int>(items.size()) &&
                           (items[static_cast<size_t>(deepest.selected)].flags & MF_POPUP);
      if (submenu)
        openSubmenu(session, session->levels.size() - 1, deepest.selected, true);
      else if (session->bar != nullptr)
        moveOnBar(session, 1);
      break;
    }
    case VK_UP:
    case VK_DOWN:
      if (open)
        moveSelection(session, key == VK_DOWN ? 1 : -1);
      else if (session->bar != nullptr)
        openBarItem(session, std::max(session->barItem, 0), true, false);
      break;
    case VK_RETURN:
      if (open)
        chooseIn(session, session->levels.size() - 1, session->levels.back().selected, true);
      else if (session->bar != nullptr)
        openBarItem(session, std::max(session->barItem, 0), true, true);
      break;
    default: {
      // A virtual key in A–Z or 0–9 overrides the character, which is upper-cased. An unmatched
      // letter gives index -1, which chooseIn and openBarItem both ignore.
      char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
      if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) letter = static_cast<char>(key);
      if (letter == 0) break;
      if (open)
        chooseIn(session, session->levels.size() - 1, itemWithMnemonic(session->levels.back().menu, letter), true);
      else if (session->bar != nullptr)
        openBarItem(session, itemWithMnemonic(session->bar, letter), true, true);
    }
  }
  return true;  // while a menu is open, every key is the menu's
}

// With no session, only Alt or F10 with a focused window whose top-level window has a menu bar
// starts one, through WM_SYSCOMMAND SC_KEYMENU.
bool menuTakesKey(HWND focus, WPARAM key, char character) {
  if (menuSessionActive()) return menuSessionKey(key, character);
  if ((key != VK_MENU && key != VK_F10) || focus == nullptr) return false;
  HWND top = topLevelOf(focus);
  if (GetMenu(top) == nullptr) return false;
  SendMessageA(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
  return true;
}

bool menuTakesClick(HWND target) {
  // A click on one of the session's pop-ups passes through; any other click cancels the menu and
  // is consumed.
  if (!current || isPopupOf(*current, target)) return false;
  cancelMenuSession();
  return true;
}

// Filter for message loops; true means the message is consumed. When Alt or F10 ends the menu, the
// matching key-up is swallowed later so the window never sees half a keystroke.
bool menuTakesMessage(const MSG &message) {
  if (releaseToSwallow != 0 && (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) &&
      message.wParam == releaseToSwallow) {
    releaseToSwallow = 0;
    return true;
  }
  auto session = current;
  if (!session) return false;
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // The character is passed as 0, so mnemonics come from the virtual key. Characters are
      // swallowed below because the key-down already acted on them.
      menuSessionKey(message.wParam, 0);
      if (!session->done || (message.wParam != VK_MENU && message.wParam != VK_F10)) return true;
      releaseToSwallow = message.wParam;
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR: return true;
    case WM_NCLBUTTONDOWN:
      // A click on the owner's bar passes through so that the bar can switch items through
      // startMenuFromMouse.
      if (message.hwnd == session->owner && message.wParam == HTMENU) return false;  // another bar item
      [[fallthrough]];
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (isPopupOf(*session, message.hwnd)) return false;
      finish(session, 0);  // a click elsewhere closes the menu and is spent on it
      return true;
    default: return false;
  }
}

// `current` is set before the messages are sent, so their handlers see the session. The result is
// false if a handler ended or replaced it.
bool beginBarSession(HWND window) {
  HMENU bar = GetMenu(window);
  if (bar == nullptr || !IsMenu(bar)) return false;
  cancelMenuSession();
  auto session = std::make_shared<Session>();
  session->owner = window;
  session->bar = bar;
  current = session;
  SendMessageA(window, WM_ENTERMENULOOP, FALSE, 0);
  SendMessageA(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  return current == session;
}

HMENU sessionDeepestMenu() {
  if (!current) return nullptr;
  return current->levels.empty() ? current->bar : current->levels.back().menu;
}

// `index` refers to the deepest open menu, or to the bar when nothing is open; a bar item is both
// opened and activated.
void sessionChoose(int index) {
  auto session = current;
  if (!session) return;
  if (session->levels.empty())
    openBarItem(session, index, false, true);
  else
    chooseIn(session, session->levels.size() - 1, index, false);
}

// A mnemonic of 0 just highlights the first bar item. A letter that matches nothing ends the
// session at once.
void startMenuFromKeyboard(HWND window, char mnemonic) {
  if (current) {
    cancelMenuSession();  // Alt again leaves the menu
    return;
  }
  if (!beginBarSession(window)) return;
  auto session = current;
  if (mnemonic == 0) {
    highlightBar(session, 0);
    return;
  }
  const int index =
      itemWithMnemonic(session->bar, static_cast<char>(std::toupper(static_cast<unsigned char>(mnemonic))));
  if (index < 0)
    finish(session, 0);
  else
    openBarItem(session, index, true, true);
}

void startMenuFromMouse(HWND window, int barIndex) {
  // A click on a different item of the same bar keeps the session and switches items. A click on
  // another window's bar ends the old session first.
  if (auto session = current) {
    const bool same = session->owner == window && session->bar != nullptr;
    // A second click on the open item closes the menu.
    if (same && session->barItem == barIndex && !session->levels.empty()) {
      finish(session, 0);
      return;
    }
    if (!same) finish(session, 0);
  }
  if (barIndex < 0) {
    cancelMenuSession();
    return;
  }
  if (!current && !beginBarSession(window)) return;
  if (auto session = current) openBarItem(session, barIndex, false, true);
}

// A press selects the item and opens its submenu. A release chooses a command item; a release on a
// submenu item does nothing, because the press already opened it.
void popupMouse(HWND popup, int index, bool release) {
  auto session = current;
  if (!session || index < 0) return;
  const int level = levelOf(*session, popup);
  if (level < 0) return;
  const std::vector<MenuItem> items = menuItems(session->levels[static_cast<size_t>(level)].menu);
  if (index >= static_cast<int>(items.size())) return;
  const bool submenu = (items[static_cast<size_t>(index)].flags & MF_POPUP) != 0;
  if (!release) {
    select(session, static_cast<size_t>(level), index);
    if (submenu) openSubmenu(session, static_cast<size_t>(level), index, false);
  } else if (!submenu) {
    chooseIn(session, static_cast<size_t>(level), index, false);
  }
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT *) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // The owner must be a valid window before any session state is touched.
  if (!checkedWindow(owner)) return FALSE;
  cancelMenuSession();
  auto session = std::make_shared<Session>();
  session->owner = owner;
  session->tracked = true;
  session->notify = !(flags & TPM_NONOTIFY);
  current = session;
  if (session->notify) {
    SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  }
  openPopup(session, menu, 0, {x, y}, false);
  // The pop-up opens at (x, y) and is then moved by the alignment flags. With width 120, x 300 and
  // TPM_RIGHTALIGN, left becomes 180; negative positions are clamped to 0.
  if (!session->levels.empty() && session->levels.back().window != nullptr) {
    HWND window = session->levels.back().window;
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int left = (flags & TPM_RIGHTALIGN) ? x - width : (flags & TPM_CENTERALIGN) ? x - width / 2 : x;
    const int top = (flags & TPM_BOTTOMALIGN) ? y - height : (flags & TPM_VCENTERALIGN) ? y - height / 2 : y;
    SetWindowPos(window, nullptr, std::max(left, 0), std::max(top, 0), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Runs until finish marks the session done. A WM_QUIT ends the menu and is posted again for the
  // outer loop.
  while (!session->done) {
    MSG message;
    fetchMessageForModal(&message);
    if (message.message == WM_QUIT) {
      finish(session, 0);
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (!menuTakesMessage(message)) DispatchMessageA(&message);
  }
  const UINT chosen = session->chosen;
  // With TPM_RETURNCMD, the id is returned (0 when cancelled) and no WM_COMMAND is posted.
  // Otherwise, a command is posted only when notifications are on.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen != 0 && session->notify) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}
