// Menus: the records behind HMENU, the bar a top-level window draws in its
// non-client area, the pop-up windows that show a menu's items, and the
// session that runs while a person moves through them.
#ifndef WINLAYER_USER32_MENU_H
#define WINLAYER_USER32_MENU_H

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "window.h"

namespace winlayer::user32 {

struct MenuItem {
  UINT flags = 0;  // MF_ kind and state bits, MF_POPUP for a submenu
  UINT_PTR id = 0;
  HMENU popup = nullptr;
  std::string text;  // with its '&' mnemonic and an optional tab before the shortcut text
};

// A copy of a menu's items, taken under the menu lock; empty for an unknown handle.
std::vector<MenuItem> menuItems(HMENU menu);

// Item texts: what shows (the '&' marks dropped) and the mnemonic letter (upper case, 0 for none).
std::string shownText(const std::string &text);
char mnemonicOf(const std::string &text);
HFONT menuFont();

// The bar of a top-level window: its height (0 without a live menu), its
// items' rectangles in window coordinates, and drawing into a window DC.
int menuBarHeight(const Window &window);
RECT menuBarRect(HWND window);
std::vector<RECT> menuBarItemRects(HWND window);
int menuBarItemAt(HWND window, POINT screenPoint);
void drawMenuBar(HWND window, HDC windowDc, int highlighted);

// Pop-up windows.
HWND createPopupWindow(HMENU menu, POINT screenAt, HWND owner);
RECT popupItemRect(HWND popup, int index);  // client coordinates
int popupItemAt(HWND popup, POINT client);

// The menu session of the calling thread (at most one).
bool menuSessionActive();
HWND menuSessionOwner();
int sessionSelection(HWND popup);      // the highlighted item of an open pop-up, -1 for none
int sessionBarHighlight(HWND window);  // the highlighted bar item, -1 for none
bool menuSessionKey(WPARAM key, char character);
void startMenuFromKeyboard(HWND window, char mnemonic);  // Alt or F10 (mnemonic 0), or Alt with a letter
void startMenuFromMouse(HWND window, int barIndex);
void popupMouse(HWND popup, int index, bool release);
void cancelMenuSession();
// Input on its way to a window: while a menu is open the menu takes every
// key, and a click outside its pop-ups closes it and is spent; Alt and F10
// open the bar. True when the menu took the input.
bool menuTakesKey(HWND focus, WPARAM key, char character);
bool menuTakesClick(HWND target);
// The same for a message from the queue (DispatchMessage, the dialog manager).
bool menuTakesMessage(const MSG &message);
// Steps of a person choosing through the bar: begin (WM_INITMENU), then
// choose in the deepest open menu (the bar while no pop-up is open): a
// pop-up item opens, a command item ends the session with WM_COMMAND.
bool beginBarSession(HWND window);
HMENU sessionDeepestMenu();
void sessionChoose(int index);

}  // namespace winlayer::user32

#endif
