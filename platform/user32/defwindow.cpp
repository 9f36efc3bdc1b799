// The default window procedure: what a window does with the messages its
// own procedure leaves alone.
#include <winlayer/display.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dialog.h"
#include "caption.h"
#include "caption_icon.h"
#include "menu.h"
#include "scrollbar.h"
#include "window.h"

using namespace winlayer::user32;

// A handle with no window record gets 0 for every message, WM_NCCREATE included.
LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr window = windowOf(handle);
  if (!window) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto *create = reinterpret_cast<const CREATESTRUCTA *>(lParam);
      // Only a real string is stored as the text. An integer-resource name is skipped, and the
      // text stays as it was.
      if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
        storeText(*window, create->lpszName);
      // Only a top-level window, one with no parent, passes its title to the display.
      if (window->parent == nullptr) winlayer::desktop::display().setTitle(handle, loadText(*window).c_str());
      return TRUE;
    }
    case WM_SETTEXT:
      // A null lParam stores an empty text. The frame repaints only when both WS_CAPTION bits are
      // set.
      storeText(*window, lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "");
      if ((window->style & WS_CAPTION) == WS_CAPTION) invalidateFrame(handle);
      if (window->parent == nullptr) winlayer::desktop::display().setTitle(handle, loadText(*window).c_str());
      return TRUE;
    case WM_GETTEXT: {
      if (wParam == 0 || lParam == 0) return 0;
      auto *buffer = reinterpret_cast<char *>(lParam);
      // wParam counts the terminator, so at most wParam-1 characters are copied. For example,
      // "Hello" with wParam 4 writes "Hel" and returns 3.
      size_t length = std::min<size_t>(window->text.size(), wParam - 1);
      std::memcpy(buffer, window->text.data(), length);
      buffer[length] = '\0';
      return static_cast<LRESULT>(length);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // The BeginPaint/EndPaint pair validates the update region, so an unhandled paint is not
      // asked for again.
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_NCPAINT: drawNonClient(handle); return 0;
    case WM_ERASEBKGND: {
      // With no class brush, 0 tells the caller the background is still unerased.
      if (window->windowClass->background == nullptr) return 0;
      eraseBackground(handle, reinterpret_cast<HDC>(wParam));
      return 1;
    }
    case WM_NCACTIVATE:
      if ((window->style & WS_CAPTION) == WS_CAPTION) invalidateFrame(handle);
      return TRUE;
    case WM_ACTIVATE:
      // A top-level window being activated takes the focus, unless the focus is already on it or
      // on a child of it.
      if (LOWORD(wParam) != WA_INACTIVE && !(window->style & WS_CHILD)) {
        HWND focus = GetFocus();
        if (focus != handle && !IsChild(handle, focus)) SetFocus(handle);
      }
      return 0;
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system-command code are masked off before matching.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: {
          DialogEndCause cause(handle, "the title bar");
          SendMessageA(handle, WM_CLOSE, 0, 0);
          break;
        }
        // lParam carries the letter. It is 0 when WM_SYSKEYUP asks for the bar alone.
        case SC_KEYMENU: startMenuFromKeyboard(handle, static_cast<char>(lParam)); break;
        case SC_MOUSEMENU: {
          // Casting through short keeps coordinates left of or above the origin negative.
          const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
          startMenuFromMouse(handle, menuBarItemAt(handle, point));
          break;
        }
      }
      return 0;
    case WM_NCHITTEST: {
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // The menu bar's rectangle is moved by the window's screen origin before it is tested. The
      // menu bar is tested first, then the caption parts, then the scroll bars.
      RECT bar = menuBarRect(handle);
      const RECT onScreen = windowRectOnScreen(handle);
      OffsetRect(&bar, onScreen.left, onScreen.top);
      if (PtInRect(&bar, point)) return HTMENU;
      if (const LRESULT part = captionHitTest(handle, point)) return part;
      return windowScrollBarHit(handle, point);
    }
    // The window's own scroll bars follow the button from press to release.
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: scrollBarMouse(handle, message, wParam, lParam); return 0;
    case WM_NCLBUTTONDOWN:
      // The scroll bars get the first chance at a press. After that, a press on the menu bar opens
      // it and a press on the caption drags the window.
      if (scrollBarMouse(handle, message, wParam, lParam)) return 0;
      if (wParam == HTMENU) SendMessageA(handle, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
      if (wParam == HTCAPTION) dragByCaption(handle, lParam);
      return 0;
    // Alt or F10 alone opens the bar; Alt with a letter the pop-up of that letter.
    case WM_SYSKEYUP:
      // No new session starts while a menu is open. The message goes to the top-level window, so a
      // focused child opens its frame's menu.
      if ((wParam == VK_MENU || wParam == VK_F10) && !menuSessionActive())
        SendMessageA(topLevelOf(handle), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSCHAR: SendMessageA(topLevelOf(handle), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam)); return 0;
    case WM_NCDESTROY:
      // An open menu session owned by this window is cancelled.
      if (menuSessionOwner() == handle) cancelMenuSession();
      // A window's menu goes with it.
      if (!(window->style & WS_CHILD) && IsMenu(reinterpret_cast<HMENU>(window->id)))
        DestroyMenu(reinterpret_cast<HMENU>(window->id));
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_MOUSEWHEEL: {
      // A window with a vertical bar scrolls three lines a notch; others hand
      // the wheel to their parent.
      if (!(window->style & WS_VSCROLL)) {
        // A top-level window with no vertical bar answers 0.
        return window->parent != nullptr ? SendMessageA(window->parent, message, wParam, lParam) : 0;
      }
      // The integer division drops partial notches. A delta of 240 gives 2 notches, which is six
      // SB_LINEUP messages; a delta of 60 gives 0 and nothing scrolls.
      const int notches = static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA;
      for (int line = 0; line < 3 * std::abs(notches); ++line)
        SendMessageA(handle, WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    }
    // ICON_BIG selects slot 1. Every other wParam selects slot 0.
    case WM_GETICON: return reinterpret_cast<LRESULT>(window->icons[wParam == ICON_BIG ? 1 : 0]);
    case WM_SETICON: {
      HICON &slot = window->icons[wParam == ICON_BIG ? 1 : 0];
      HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      // The repaint and the desktop announcement happen only when the handle really changes. The
      // old icon is returned.
      if (old != slot && (window->style & WS_CAPTION) == WS_CAPTION) invalidateFrame(handle);  // the caption shows it
      if (old != slot && window->parent == nullptr) announceDesktopIcon(handle);
      return reinterpret_cast<LRESULT>(old);
    }
    default: return 0;
  }
}

LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null procedure gives 0 and is never called.
  return procedure != nullptr ? procedure(handle, message, wParam, lParam) : 0;
}
