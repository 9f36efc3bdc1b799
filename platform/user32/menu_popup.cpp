// Pop-up menu windows ("#32768"): one per open level, drawn from the menu's
// items with the highlight of the running menu session. A click goes to the
// session, which decides what it means.
#include <algorithm>

#include "menu.h"
#include "winlayer/screen.h"

namespace winlayer::user32 {
namespace {

// A pop-up's items stack from the top of the client area: 18 pixels per item and 8 per separator.
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kCheckColumn = 18;  // left of the text: the check mark
constexpr int kArrowColumn = 18;  // right of the text: a submenu's arrow
constexpr int kShortcutGap = 16;
constexpr const char *kPopupClass = "#32768";

// Set by createPopupWindow before the window is shown.
HMENU menuOfPopup(HWND popup) { return reinterpret_cast<HMENU>(GetWindowLongPtrA(popup, GWLP_USERDATA)); }

bool isSeparator(const MenuItem &item) { return (item.flags & MF_SEPARATOR) != 0; }

// An item's text before and after its tab (the shortcut shown at the right).
std::pair<std::string, std::string> splitAtTab(const std::string &text) {
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, ""};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

// Labels and shortcuts are measured apart, so every shortcut lines up at the right. For example, a
// widest label of 80 and shortcut of 40 give 18+80+16+40+18 = 172.
SIZE itemsSize(const std::vector<MenuItem> &items) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, menuFont());
  int label = 0, shortcut = 0, height = 0;
  for (const MenuItem &item : items) {
    height += isSeparator(item) ? kSeparatorHeight : kItemHeight;
    if (isSeparator(item)) continue;
    const auto parts = splitAtTab(shownText(item.text));
    SIZE size{};
    GetTextExtentPoint32A(dc, parts.first.c_str(), static_cast<int>(parts.first.size()), &size);
    label = std::max<int>(label, size.cx);
    GetTextExtentPoint32A(dc, parts.second.c_str(), static_cast<int>(parts.second.size()), &size);
    shortcut = std::max<int>(shortcut, size.cx);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(nullptr, dc);
  const int width = kCheckColumn + label + (shortcut > 0 ? kShortcutGap + shortcut : 0) + kArrowColumn;
  // An empty menu still gets a 60 by 4 client area.
  return {std::max(width, 60), std::max(height, 4)};
}

void drawCheck(HDC dc, const RECT &cell, bool radio, COLORREF color) {
  const int x = cell.left + 5, y = (cell.top + cell.bottom) / 2;
  HBRUSH brush = CreateSolidBrush(color);
  // The radio mark is a 5 by 5 square left of the label.
  if (radio) {
    const RECT dot{x + 1, y - 2, x + 6, y + 3};
    FillRect(dc, &dot, brush);
  } else {
    // A tick three pixels thick: down to the right, then up.
    for (int i = 0; i < 3; ++i) {
      const RECT down{x + i, y - 1 + i, x + i + 1, y + 2 + i};
      FillRect(dc, &down, brush);
    }
    for (int i = 0; i < 4; ++i) {
      const RECT up{x + 3 + i, y + 1 - i, x + 4 + i, y + 4 - i};
      FillRect(dc, &up, brush);
    }
  }
  DeleteObject(brush);
}

void drawArrow(HDC dc, const RECT &cell, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  const int x = cell.right - 12, y = (cell.top + cell.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    const RECT column{x + i, y - 3 + i, x + i + 1, y + 4 - i};
    FillRect(dc, &column, brush);
  }
  DeleteObject(brush);
}

void drawItem(HDC dc, const MenuItem &item, RECT cell, bool lit) {
  if (isSeparator(item)) {
    // A separator gets only an etched line across its middle; the class background shows around
    // it.
    RECT line{cell.left + 1, (cell.top + cell.bottom) / 2 - 1, cell.right - 1, (cell.top + cell.bottom) / 2 + 1};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  const bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
  // Only non-separator items fill their cells, with the highlight colour when `lit`.
  FillRect(dc, &cell, GetSysColorBrush(lit ? COLOR_HIGHLIGHT : COLOR_MENU));
  const COLORREF ink = GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
  const auto parts = splitAtTab(item.text);
  RECT label{cell.left + kCheckColumn, cell.top, cell.right - kArrowColumn, cell.bottom};
  // Grayed text is embossed: a white copy one pixel down and right.
  if (grayed && !lit) {
    RECT shadow = label;
    OffsetRect(&shadow, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, parts.first.c_str(), -1, &shadow, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawTextA(dc, parts.second.c_str(), -1, &shadow, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  SetTextColor(dc, ink);
  DrawTextA(dc, parts.first.c_str(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  DrawTextA(dc, parts.second.c_str(), -1, &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  // The check and arrow use the same ink as the text, so they follow highlight and gray.
  if (item.flags & MF_CHECKED) drawCheck(dc, cell, (item.flags & MFT_RADIOCHECK) != 0, ink);
  if (item.flags & MF_POPUP) drawArrow(dc, cell, ink);
}

void paintPopup(HWND popup) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(popup, &paint);
  if (dc == nullptr) return;
  const std::vector<MenuItem> items = menuItems(menuOfPopup(popup));
  // The highlight belongs to the session, so a repaint reflects the current selection.
  const int selected = sessionSelection(popup);
  HGDIOBJ oldFont = SelectObject(dc, menuFont());
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < items.size(); ++i)
    drawItem(dc, items[i], popupItemRect(popup, static_cast<int>(i)), static_cast<int>(i) == selected);
  SelectObject(dc, oldFont);
  EndPaint(popup, &paint);
}

LRESULT CALLBACK PopupProcedure(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: paintPopup(popup); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      // Read as signed shorts, so a point left of or above the client area stays negative and maps
      // to item -1.
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // The session decides what the click means; a release is told apart from a press.
      popupMouse(popup, popupItemAt(popup, point), message == WM_LBUTTONUP);
      return 0;
    }
    default: return DefWindowProcA(popup, message, wParam, lParam);
  }
}

void registerPopupClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    // CS_SAVEBITS keeps the pixels under the pop-up, so closing it need not repaint what it
    // covered. COLOR_MENU + 1 is the usual way to name a system colour as the class brush.
    description.style = CS_GLOBALCLASS | CS_SAVEBITS;
    description.lpfnWndProc = PopupProcedure;
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
    description.lpszClassName = kPopupClass;
    RegisterClassExA(&description);
  });
}

}  // namespace

// Returns an empty rect for an index outside the items. For example, with a separator then an
// item, item 1 spans 8 to 26.
RECT popupItemRect(HWND popup, int index) {
  const std::vector<MenuItem> items = menuItems(menuOfPopup(popup));
  RECT client;
  GetClientRect(popup, &client);
  int top = 0;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const int height = isSeparator(items[static_cast<size_t>(i)]) ? kSeparatorHeight : kItemHeight;
    if (i == index) return {0, top, client.right, top + height};
    top += height;
  }
  return {};
}

// Returns the first cell that holds the point, or -1 when it lies below the items or outside the
// client area.
int popupItemAt(HWND popup, POINT client) {
  const int count = static_cast<int>(menuItems(menuOfPopup(popup)).size());
  for (int i = 0; i < count; ++i) {
    const RECT cell = popupItemRect(popup, i);
    if (PtInRect(&cell, client)) return i;
  }
  return -1;
}

HWND createPopupWindow(HMENU menu, POINT at, HWND owner) {
  registerPopupClass();
  const SIZE inner = itemsSize(menuItems(menu));
  const RECT insets = nonClientInsets(WS_POPUP, WS_EX_DLGMODALFRAME);
  const int width = inner.cx + insets.left + insets.right, height = inner.cy + insets.top + insets.bottom;
  // A pop-up that would leave the screen opens to the other side.
  const auto screen = winlayer::screen::current();
  // Clamped at 0, so a pop-up wider than the screen starts at the left edge. For example, a screen
  // width of 800, x of 750 and width of 172 give x = 628.
  if (at.x + width > screen.width) at.x = std::max(0, screen.width - width);
  if (at.y + height > screen.height) at.y = std::max(0, screen.height - height);
  HWND popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME, kPopupClass, "", WS_POPUP, at.x,
                               at.y, width, height, owner, nullptr, nullptr, nullptr);
  if (popup == nullptr) return nullptr;
  // Stored before the window is shown, since the first paint reads the items through it.
  SetWindowLongPtrA(popup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(menu));
  // Shown without activation, so the owner keeps its focus. UpdateWindow then paints at once.
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  UpdateWindow(popup);
  return popup;
}

}  // namespace winlayer::user32
