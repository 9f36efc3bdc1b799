// The title bar: the minimize and maximize boxes beside the close box, the
// hit test of its parts, and moving a window by it. While the title bar is
// dragged the window has the mouse captured and follows the pointer.
#include "caption.h"

namespace winlayer::user32 {
namespace {

constexpr int kBoxWidth = 16;

void drawBox(HDC dc, const RECT &box, bool enabled, bool maximize) {
  FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = box;
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const int left = box.left + 4, bottom = box.bottom - 3;
  if (maximize) {  // a window with a thick title bar
    RECT frame{left, box.top + 2, left + 9, bottom};
    FrameRect(dc, &frame, ink);
    RECT title{frame.left, frame.top, frame.right, frame.top + 2};
    FillRect(dc, &title, ink);
  } else {  // a bar along the bottom
    RECT bar{left, bottom - 2, left + 6, bottom};
    FillRect(dc, &bar, ink);
  }
}

// The caption rectangle of a window, in window coordinates; empty without one.
RECT captionOf(const Window &window) {
  if ((window.style & WS_CAPTION) != WS_CAPTION) return {};
  const RECT insets = nonClientInsets(window.style, window.exStyle);
  const int width = window.rect.right - window.rect.left;
  return {insets.left, insets.left, width - insets.right, insets.left + GetSystemMetrics(SM_CYCAPTION) - 1};
}

}  // namespace

RECT closeBoxOf(const RECT &caption) {
  return {caption.right - 18, caption.top + 2, caption.right - 2, caption.bottom - 2};
}

int drawMinimizeMaximizeBoxes(HDC dc, DWORD style, const RECT &caption, int right) {
  // With only one of them asked for, both show and the other is grayed.
  if (!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) return right;
  const RECT close = closeBoxOf(caption);
  RECT maximize{right - kBoxWidth, close.top, right, close.bottom};
  RECT minimize{maximize.left - kBoxWidth, close.top, maximize.left, close.bottom};
  drawBox(dc, maximize, (style & WS_MAXIMIZEBOX) != 0, true);
  drawBox(dc, minimize, (style & WS_MINIMIZEBOX) != 0, false);
  return minimize.left;
}

LRESULT captionHitTest(HWND handle, POINT screen) {
  WindowPtr window = windowOf(handle);
  if (!window) return HTNOWHERE;
  const RECT caption = captionOf(*window);
  const POINT point{screen.x - window->rect.left, screen.y - window->rect.top};
  if (window->parent != nullptr || !PtInRect(&caption, point)) return HTNOWHERE;
  if (!(window->style & WS_SYSMENU)) return HTCAPTION;
  const RECT close = closeBoxOf(caption);
  if (PtInRect(&close, point)) return HTCLOSE;
  if (window->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) {
    const int maximizeLeft = close.left - 2 - kBoxWidth;
    if (point.x >= maximizeLeft && point.x < close.left - 2 && point.y >= close.top && point.y < close.bottom)
      return HTMAXBUTTON;
    if (point.x >= maximizeLeft - kBoxWidth && point.x < maximizeLeft && point.y >= close.top && point.y < close.bottom)
      return HTMINBUTTON;
  }
  return HTCAPTION;
}

void dragByCaption(HWND handle, LPARAM pressedAt) {
  const POINT start{static_cast<SHORT>(LOWORD(pressedAt)), static_cast<SHORT>(HIWORD(pressedAt))};
  RECT original{};
  GetWindowRect(handle, &original);
  auto moveTo = [handle](int x, int y) {
    SetWindowPos(handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  SetCapture(handle);
  MSG message;
  while (GetCapture() == handle && fetchMessageForModal(&message)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if ((message.message == WM_MOUSEMOVE || message.message == WM_LBUTTONUP) && message.hwnd == handle) {
      // Where the pointer was on the screen; the window may have moved since.
      moveTo(original.left + message.pt.x - start.x, original.top + message.pt.y - start.y);
      if (message.message == WM_LBUTTONUP) break;
      continue;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
      moveTo(original.left, original.top);
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (GetCapture() == handle) ReleaseCapture();
}

}  // namespace winlayer::user32
