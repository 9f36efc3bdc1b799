// The menu bar: a top-level window's menu, drawn by the layer in one row
// under the caption; the client area starts below it.
#include <cstring>

#include "menu.h"

namespace winlayer::user32 {
namespace {

// With padding 6, an item whose text is 40 pixels wide takes 52.
constexpr int kItemPadding = 6;  // on each side of a bar item's text

// For a top-level window, the id field holds its menu handle. A stale handle counts as no menu.
HMENU barMenuOf(const Window &window) {
  if (window.style & WS_CHILD) return nullptr;
  HMENU menu = reinterpret_cast<HMENU>(window.id);
  return menu != nullptr && IsMenu(menu) ? menu : nullptr;
}

// Measured without the '&' marks, matching what is drawn.
int textWidth(HDC dc, const std::string &text) {
  const std::string shown = shownText(text);
  SIZE size{};
  GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
  return size.cx;
}

}  // namespace

// Created once and shared by the bar and the pop-ups, and never deleted. A negative lfHeight asks
// for that character height.
HFONT menuFont() {
  static HFONT font = [] {
    LOGFONTA description{};
    description.lfHeight = -11;
    description.lfWeight = FW_NORMAL;
    std::strcpy(description.lfFaceName, "MS Sans Serif");
    return CreateFontIndirectA(&description);
  }();
  return font;
}

int menuBarHeight(const Window &window) { return barMenuOf(window) != nullptr ? GetSystemMetrics(SM_CYMENU) : 0; }

// Window coordinates. The bar spans between the frame insets, just under the top inset. For
// example, width 300, insets 4/30/4 and height 20 give {4, 30, 296, 50}.
RECT menuBarRect(HWND handle) {
  WindowPtr window = windowOf(handle);
  if (!window) return {};
  const int height = menuBarHeight(*window);
  if (height == 0) return {};
  const RECT insets = nonClientInsets(window->style, window->exStyle);
  const int width = window->rect.right - window->rect.left;
  return {insets.left, insets.top, width - insets.right, insets.top + height};
}

// Items are laid out left to right from the bar's left edge, each as wide as its shown text plus
// padding, and are measured on a screen DC in the menu font.
std::vector<RECT> menuBarItemRects(HWND handle) {
  WindowPtr window = windowOf(handle);
  if (!window) return {};
  const RECT bar = menuBarRect(handle);
  const std::vector<MenuItem> items = menuItems(barMenuOf(*window));
  std::vector<RECT> rects(items.size());
  HDC dc = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, menuFont());
  int x = bar.left;
  for (size_t i = 0; i < items.size(); ++i) {
    const int width = textWidth(dc, items[i].text) + 2 * kItemPadding;
    rects[i] = {x, bar.top, x + width, bar.bottom};
    x += width;
  }
  // A help item and those after it stand at the right end.
  for (size_t i = 0; i < items.size(); ++i) {
    if (!(items[i].flags & MF_HELP)) continue;
    // For example, with the bar's right at 296 and the last item ending at 200, the help item and
    // those after it move 96 to the right. When the items already overflow the bar, nothing moves.
    const int shift = bar.right - rects.back().right;
    if (shift > 0)
      for (size_t j = i; j < items.size(); ++j) OffsetRect(&rects[j], shift, 0);
    break;
  }
  SelectObject(dc, oldFont);
  ReleaseDC(nullptr, dc);
  return rects;
}

int menuBarItemAt(HWND handle, POINT screenPoint) {
  const RECT window = windowRectOnScreen(handle);
  // Screen to window coordinates, the space of the item rectangles.
  const POINT point{screenPoint.x - window.left, screenPoint.y - window.top};
  const std::vector<RECT> rects = menuBarItemRects(handle);
  for (size_t i = 0; i < rects.size(); ++i)
    if (PtInRect(&rects[i], point)) return static_cast<int>(i);
  return -1;
}

// `highlighted` is a bar index, or -1 for none.
void drawMenuBar(HWND handle, HDC dc, int highlighted) {
  WindowPtr window = windowOf(handle);
  if (!window) return;
  const RECT bar = menuBarRect(handle);
  if (IsRectEmpty(&bar)) return;
  FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
  const std::vector<MenuItem> items = menuItems(barMenuOf(*window));
  const std::vector<RECT> rects = menuBarItemRects(handle);
  HGDIOBJ oldFont = SelectObject(dc, menuFont());
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < items.size() && i < rects.size(); ++i) {
    RECT cell;
    // Items that lie wholly past the bar's end are not drawn, and a partly visible one is clipped
    // to the bar.
    if (!IntersectRect(&cell, &rects[i], &bar)) break;
    const bool lit = static_cast<int>(i) == highlighted;
    const bool grayed = (items[i].flags & (MF_GRAYED | MF_DISABLED)) != 0;
    if (lit) FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    // Drawn from the raw text, so DrawTextA turns the '&' into the mnemonic underline.
    DrawTextA(dc, items[i].text.c_str(), -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  SelectObject(dc, oldFont);
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

// A null menu removes the bar.
BOOL WINAPI SetMenu(HWND handle, HMENU menu) {
  WindowPtr window = checkedWindow(handle);
  if (!window || (window->style & WS_CHILD)) return FALSE;
  if (menu != nullptr && !IsMenu(menu)) return FALSE;
  // The client rectangle is read before and after storing the handle to tell whether the bar came
  // or went.
  RECT before;
  GetClientRect(handle, &before);
  window->id = reinterpret_cast<LONG_PTR>(menu);
  RECT after;
  GetClientRect(handle, &after);
  // The bar came or went: the client area changed size.
  if (after.bottom != before.bottom)
    callProcedure(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.right, after.bottom));
  invalidateFrame(handle);
  invalidate(handle, nullptr, true);
  return TRUE;
}

HMENU WINAPI GetMenu(HWND handle) {
  WindowPtr window = checkedWindow(handle);
  if (!window || (window->style & WS_CHILD)) return nullptr;
  // Returns the stored handle even if that menu has since been destroyed.
  return reinterpret_cast<HMENU>(window->id);
}

BOOL WINAPI DrawMenuBar(HWND handle) {
  WindowPtr window = checkedWindow(handle);
  if (!window || barMenuOf(*window) == nullptr) return FALSE;
  invalidateFrame(handle);
  // Painting happens on the owner's thread, so another owner thread is woken to see the
  // invalidated frame.
  if (!ownedByCallingThread(*window)) wakeThread(window->threadId);
  return TRUE;
}
