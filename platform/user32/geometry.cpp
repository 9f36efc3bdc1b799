// Positions and sizes: window and client rectangles, moves, showing and
// hiding, and the screen metrics that the non-client area uses.
#include <algorithm>

#include "dialog.h"
#include "menu.h"
#include "scrollbar.h"
#include "window.h"
#include "winlayer/screen.h"
#include "winlayer/display.h"

namespace winlayer::user32 {
namespace {

// Frame sizes in pixels, shared by the insets below and GetSystemMetrics, so the frame that is
// reported and the one that is laid out agree.
constexpr int kCaptionHeight = 18;
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kEdge = 2;

// Keeps the drawing surface the size of the whole window rect, at least 1 by 1, so an empty or
// inverted rect still has a surface.
void resizeSurfaceOf(Window &window) {
  if (window.surface == nullptr) return;
  int width = std::max<int>(window.rect.right - window.rect.left, 1);
  int height = std::max<int>(window.rect.bottom - window.rect.top, 1);
  gdi::resizeSurface(window.surface, width, height);
}

}  // namespace

// Insets of the client area inside the window rect. Only one frame applies, the sizing frame
// first; the edge styles add to it. Example: a sizing frame with a caption and a client edge gives
// 4+2 = 6 on three sides and 6+18 = 24 on top.
RECT nonClientInsets(DWORD style, DWORD exStyle) {
  int frame = 0;
  if (style & WS_THICKFRAME)
    frame = kSizingFrame;
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    frame = kDialogFrame;
  else if (style & WS_BORDER)
    frame = kBorder;
  if (exStyle & WS_EX_CLIENTEDGE) frame += kEdge;
  if (exStyle & WS_EX_STATICEDGE) frame += kBorder;
  // WS_CAPTION is two bits, border and dialog frame, and a caption is drawn only when both are
  // set.
  int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
  return {frame, frame + caption, frame, frame};
}

// The client rect in window coordinates, after the frame, menu bar and scroll bars. Right and
// bottom are clamped, so a window smaller than its frame gets an empty client area, never a
// negative one.
RECT clientRectOf(const Window &window) {
  RECT insets = nonClientInsets(window.style, window.exStyle);
  insets.top += menuBarHeight(window);
  // The window's own scroll bars stand inside the frame, beside and below the client area.
  if (window.style & WS_VSCROLL) insets.right += kScrollBarSize;
  if (window.style & WS_HSCROLL) insets.bottom += kScrollBarSize;
  const int width = window.rect.right - window.rect.left, height = window.rect.bottom - window.rect.top;
  RECT client{insets.left, insets.top, std::max<int>(width - insets.right, insets.left),
              std::max<int>(height - insets.bottom, insets.top)};
  return client;
}

// A child's rect is kept relative to its parent's client area, so the parent's client origin is
// added; that call comes back here for the parent, climbing to the top-level window. The recursive
// mutex lets those nested locks be taken by one thread.
RECT windowRectOnScreen(HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  WindowPtr window = windowOf(handle);
  // An unknown handle gives an all-zero rect.
  if (!window) return {};
  RECT rect = window->rect;
  if (window->parent != nullptr) {
    POINT origin = clientOriginOnScreen(window->parent);
    OffsetRect(&rect, origin.x, origin.y);
  }
  return rect;
}

// The screen position of the client area's top-left corner: the window's screen rect plus its
// client insets.
POINT clientOriginOnScreen(HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  WindowPtr window = windowOf(handle);
  if (!window) return {0, 0};
  RECT rect = windowRectOnScreen(handle);
  RECT client = clientRectOf(*window);
  return {rect.left + client.left, rect.top + client.top};
}

// Where a window's corner lies within its top-level window, both rects measured on the screen.
POINT offsetInTopLevel(HWND handle) {
  RECT top = windowRectOnScreen(topLevelOf(handle));
  RECT mine = windowRectOnScreen(handle);
  return {mine.left - top.left, mine.top - top.top};
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect) {
  if (!checkedWindow(handle) || rect == nullptr) return FALSE;
  *rect = windowRectOnScreen(handle);
  return TRUE;
}

// The client rect always starts at 0,0; only its size comes from clientRectOf.
BOOL WINAPI GetClientRect(HWND handle, LPRECT rect) {
  WindowPtr window = checkedWindow(handle);
  if (!window || rect == nullptr) return FALSE;
  RECT client = clientRectOf(*window);
  *rect = {0, 0, client.right - client.left, client.bottom - client.top};
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND handle, LPPOINT point) {
  if (!checkedWindow(handle) || point == nullptr) return FALSE;
  POINT origin = clientOriginOnScreen(handle);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND handle, LPPOINT point) {
  if (!checkedWindow(handle) || point == nullptr) return FALSE;
  POINT origin = clientOriginOnScreen(handle);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// Both client origins are taken on the screen, and a null handle stands for the screen itself. The
// offset is returned with dx in the low word and dy in the high word, and it is returned even when
// no points are given.
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a = from != nullptr ? clientOriginOnScreen(from) : POINT{0, 0};
  POINT b = to != nullptr ? clientOriginOnScreen(to) : POINT{0, 0};
  const int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(dx, dy);
}

BOOL WINAPI SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return FALSE;
  // A call from another thread is run on the window's own thread, so WM_SIZE and WM_MOVE reach the
  // procedure there.
  if (!ownedByCallingThread(*window))
    return static_cast<BOOL>(runOnWindowThread(
        handle, [=] { return LRESULT{SetWindowPos(handle, insertAfter, x, y, width, height, flags)}; }));
  RECT old = window->rect;
  RECT rect = old;
  // The rect is shifted to put its corner at x,y, which keeps its width and height when only
  // moving.
  if (!(flags & SWP_NOMOVE)) OffsetRect(&rect, x - rect.left, y - rect.top);
  if (!(flags & SWP_NOSIZE)) {
    // A negative width or height becomes 0.
    rect.right = rect.left + std::max(width, 0);
    rect.bottom = rect.top + std::max(height, 0);
  }
  // The z-order is changed first; if restack fails, the rect is left unchanged.
  if (!(flags & SWP_NOZORDER) && !restack(handle, insertAfter)) return FALSE;
  {
    // The lock covers only the rect assignment and is released before the messages below are sent.
    std::lock_guard<std::recursive_mutex> lock(treeMutex());
    window->rect = rect;
  }
  // Moved compares the corner, sized the extents, so a pure move never resizes the surface.
  const bool moved = rect.left != old.left || rect.top != old.top;
  const bool sized =
      (rect.right - rect.left) != (old.right - old.left) || (rect.bottom - rect.top) != (old.bottom - old.top);
  if (sized) resizeSurfaceOf(*window);
  if (moved || sized) {
    RECT client = clientRectOf(*window);
    if (sized)
      callProcedure(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    // WM_MOVE carries the client area's corner in the same coordinates as the rect: the window
    // rect's corner plus the client insets.
    if (moved) callProcedure(handle, WM_MOVE, 0, MAKELPARAM(rect.left + client.left, rect.top + client.top));
    // Only top-level windows are passed to the display.
    if (window->parent == nullptr) winlayer::desktop::display().moveWindow(handle, rect);
    if (!(flags & SWP_NOREDRAW)) {
      invalidateFrame(handle);
      invalidate(handle, nullptr, true);
      if (window->style & WS_VISIBLE) uncover(handle, old);
    }
  }
  // Show and hide come after the move, so a window shown here appears at its new place; SW_SHOWNA
  // leaves activation alone.
  if (flags & SWP_SHOWWINDOW) ShowWindow(handle, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(handle, SW_HIDE);
  return TRUE;
}

// MoveWindow never changes the z-order and never activates; with repaint off, the redraw steps are
// skipped.
BOOL WINAPI MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(handle, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before the call; every command other than SW_HIDE counts
// as showing.
BOOL WINAPI ShowWindow(HWND handle, int command) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return FALSE;
  if (!ownedByCallingThread(*window))
    return static_cast<BOOL>(runOnWindowThread(handle, [=] { return LRESULT{ShowWindow(handle, command)}; }));
  const bool wasVisible = (window->style & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  if (show != wasVisible) {
    // The procedure hears of the change first; if it destroys the window, the call ends there and
    // returns the old visibility.
    callProcedure(handle, WM_SHOWWINDOW, show, 0);
    if (!IsWindow(handle)) return wasVisible;
    if (show)
      window->style |= WS_VISIBLE;
    else
      window->style &= ~WS_VISIBLE;
    if (window->parent == nullptr) winlayer::desktop::display().showWindow(handle, show);
    if (show) {
      invalidateFrame(handle);
      invalidate(handle, nullptr, true);
    } else {
      uncover(handle, window->rect);
    }
  }
  // This runs even when the window was already visible, so showing a top-level window again with
  // an activating command still makes it the active window.
  const bool activate = show && window->parent == nullptr && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                        command != SW_SHOWMINNOACTIVE;
  if (activate && activeOfThread() != handle) SetActiveWindow(handle);
  // A modeless dialog is announced to the agent when it first shows; a modal
  // one by its loop, once the owner is disabled.
  if (show && window->dialog && !window->dialog->modal && IsWindow(handle)) announceDialog(handle);
  return wasVisible;
}

// Visible only when the window and each ancestor up to a top-level window have WS_VISIBLE; an
// unknown handle in the chain gives FALSE.
BOOL WINAPI IsWindowVisible(HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  for (WindowPtr window = windowOf(handle); window; window = windowOf(window->parent)) {
    if (!(window->style & WS_VISIBLE)) return FALSE;
    if (window->parent == nullptr) return TRUE;
  }
  return FALSE;
}

BOOL WINAPI BringWindowToTop(HWND handle) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return FALSE;
  if (!ownedByCallingThread(*window))
    return static_cast<BOOL>(runOnWindowThread(handle, [=] { return LRESULT{BringWindowToTop(handle)}; }));
  // For a child window nothing is restacked, yet TRUE is returned.
  if (window->parent == nullptr) {
    restack(handle, HWND_TOP);
    SetActiveWindow(handle);
  }
  return TRUE;
}

// Screen sizes come from the current screen and the rest are this layer's fixed sizes; any unknown
// index returns 0. SM_CYFULLSCREEN is the work area's height less one caption.
int WINAPI GetSystemMetrics(int index) {
  const auto screen = winlayer::screen::current();
  switch (index) {
    case SM_CXSCREEN: return screen.width;
    case SM_CYSCREEN: return screen.height;
    case SM_CXFULLSCREEN: return screen.workArea.right - screen.workArea.left;
    case SM_CYFULLSCREEN: return screen.workArea.bottom - screen.workArea.top - kCaptionHeight;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE: return kEdge;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CXSIZE:
    case SM_CYSIZE: return kCaptionHeight;
    case SM_CYMENU: return 18;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

UINT WINAPI GetDoubleClickTime(void) { return 500; }

// Only SPI_GETWORKAREA is answered, and the second and fourth arguments are ignored; every other
// action fails with ERROR_INVALID_PARAMETER.
BOOL WINAPI SystemParametersInfoA(UINT action, UINT, PVOID value, UINT) {
  if (action == SPI_GETWORKAREA && value != nullptr) {
    *static_cast<RECT *>(value) = winlayer::screen::current().workArea;
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
