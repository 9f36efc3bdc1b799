// The mouse on scroll bars, and the "ScrollBar" control. A press on an arrow
// or the track scrolls a line or a page; the thumb follows the pointer while
// the button is held and reports where it was let go. The owner scrolls.
#include <algorithm>

#include "control_common.h"
#include "scrollbar.h"

namespace winlayer::user32 {
namespace {

// The region of a bar under a point, from its start to its end.
enum class Part { kNone, kLineUp, kLineDown, kPageUp, kPageDown, kThumb };

// The bar the button was pressed on, while it is held (one mouse per thread).
struct Tracking {
  HWND window = nullptr;
  int bar = SB_CTL;
  Part part = Part::kNone;
  // Along-bar distance from the thumb's start to the press point; it is read only while the thumb
  // is dragged, so the thumb keeps its offset under the pointer.
  int grab = 0;  // where on the thumb it was taken
};
// Holds at most one press per thread. Timer ticks and mouse messages for any other window are
// ignored by comparing against window.
thread_local Tracking tracking;

// A point in the bar's own coordinates (window coordinates for the window's
// bars, client coordinates for the control), measured along the bar.
int alongBar(HWND handle, int bar, POINT point) {
  const RECT rect = scrollBarRect(handle, bar);
  return isVerticalBar(handle, bar) ? point.y - rect.top : point.x - rect.left;
}

Part partAt(const BarLayout &layout, int along) {
  // Arrows are tested before the thumb, so they respond even when there is no thumb. With arrows
  // of 16, a length of 200 and a thumb at 92..108: 10 is kLineUp, 50 kPageUp, 100 kThumb, 150
  // kPageDown and 190 kLineDown.
  if (along < layout.arrow) return Part::kLineUp;
  if (along >= layout.length - layout.arrow) return Part::kLineDown;
  if (layout.thumbLength == 0) return Part::kNone;
  if (along < layout.thumbStart) return Part::kPageUp;
  if (along >= layout.thumbStart + layout.thumbLength) return Part::kPageDown;
  return Part::kThumb;
}

void sendScroll(HWND handle, int bar, WORD code, int position) {
  const UINT message = isVerticalBar(handle, bar) ? WM_VSCROLL : WM_HSCROLL;
  // A control tells its parent and passes its own handle in lParam; a window bar tells the window
  // itself with lParam 0.
  HWND target = bar == SB_CTL ? GetParent(handle) : handle;
  if (target == nullptr) return;
  // Only thumb codes carry the position, cut to 16 bits; for example, 70000 becomes 4464.
  // requestedScrollPosition reads the full value back through SIF_TRACKPOS.
  const WORD shown = code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? static_cast<WORD>(position) : 0;
  SendMessageA(target, message, MAKEWPARAM(code, shown), bar == SB_CTL ? reinterpret_cast<LPARAM>(handle) : 0);
}

// Holding the button on an arrow or the track repeats its step: first after a
// pause, then quickly.
constexpr UINT_PTR kRepeatTimer = 0x5C01;
constexpr UINT kRepeatDelay = 400, kRepeatInterval = 50;

WORD stepOf(Part part) {
  switch (part) {
    case Part::kLineUp: return SB_LINEUP;
    case Part::kLineDown: return SB_LINEDOWN;
    case Part::kPageUp: return SB_PAGEUP;
    case Part::kPageDown: return SB_PAGEDOWN;
    // SB_ENDSCROLL here marks a part with no repeating step: the thumb or nothing.
    default: return SB_ENDSCROLL;
  }
}

void CALLBACK repeatStep(HWND handle, UINT, UINT_PTR, DWORD) {
  const WORD step = stepOf(tracking.part);
  // The timer stops once the button is released, when it belongs to another window, or when the
  // part does not repeat.
  if (tracking.window != handle || step == SB_ENDSCROLL) {
    KillTimer(handle, kRepeatTimer);
    return;
  }
  sendScroll(handle, tracking.bar, step, 0);
  // Setting the same timer id again replaces the first kRepeatDelay period with kRepeatInterval.
  // The window is checked first because the scroll handler may destroy it.
  if (IsWindow(handle)) SetTimer(handle, kRepeatTimer, kRepeatInterval, repeatStep);
}

void redraw(HWND handle, int bar) {
  if (bar == SB_CTL)
    InvalidateRect(handle, nullptr, FALSE);
  else
    invalidateFrame(handle);
}

void press(HWND handle, int bar, POINT point) {
  ScrollBarState *state = scrollBarOf(handle, bar);
  if (state == nullptr || !IsWindowEnabled(handle)) return;
  const BarLayout layout = layoutOf(scrollBarRect(handle, bar), isVerticalBar(handle, bar), *state);
  const int along = alongBar(handle, bar, point);
  const Part part = partAt(layout, along);
  // Nothing happens when there is nothing to scroll, even on an arrow.
  if (part == Part::kNone || layout.thumbLength == 0) return;
  if ((part == Part::kLineUp && (state->disabledArrows & ESB_DISABLE_LTUP)) ||
      (part == Part::kLineDown && (state->disabledArrows & ESB_DISABLE_RTDN)))
    return;
  // Tracking is recorded before any message is sent, so that repeatStep and later mouse messages
  // find the press.
  tracking = {handle, bar, part, along - layout.thumbStart};
  if (part == Part::kThumb) {
    // A thumb press sends nothing; messages start only when the pointer moves the thumb.
    state->trackPosition = state->position;
    state->tracking = true;
    return;
  }
  // The first step goes at once; repeats follow after kRepeatDelay.
  sendScroll(handle, bar, stepOf(part), 0);
  if (IsWindow(handle)) SetTimer(handle, kRepeatTimer, kRepeatDelay, repeatStep);
}

void dragThumb(HWND handle, int bar, POINT point) {
  ScrollBarState *state = scrollBarOf(handle, bar);
  if (state == nullptr) return;
  const BarLayout layout = layoutOf(scrollBarRect(handle, bar), isVerticalBar(handle, bar), *state);
  // This is the distance the thumb can travel along the track.
  const int room = layout.length - 2 * layout.arrow - layout.thumbLength;
  if (room <= 0) return;
  const int last = lastScrollPosition(*state);
  // The pointer's along-bar position, less where the thumb was grabbed and less the first arrow,
  // is clamped to [0, room].
  const long long offset = std::clamp(alongBar(handle, bar, point) - tracking.grab - layout.arrow, 0, room);
  const long long range = static_cast<long long>(last) - state->minimum;  // may span the whole of int
  // Rounds to the nearest position. With room 152, range 0..90 and an offset of 76, (76*90 +
  // 76)/152 gives 45.
  const int position = static_cast<int>(state->minimum + (offset * range + room / 2) / room);
  // No repaint or message is sent until the position changes.
  if (position == state->trackPosition) return;
  state->trackPosition = position;
  redraw(handle, bar);
  sendScroll(handle, bar, SB_THUMBTRACK, position);
}

void release(HWND handle, int bar) {
  const Part part = tracking.part;
  // Cleared first, so that a pending timer tick or a later move finds no press.
  tracking = {};
  KillTimer(handle, kRepeatTimer);
  if (part == Part::kThumb) {
    ScrollBarState *state = scrollBarOf(handle, bar);
    if (state == nullptr) return;
    const int position = state->trackPosition;
    sendScroll(handle, bar, SB_THUMBPOSITION, position);
    // The record is fetched again because the owner's handler for SB_THUMBPOSITION runs in between
    // and may destroy the window. Ending the drag draws the thumb at position again.
    if ((state = scrollBarOf(handle, bar)) != nullptr) state->tracking = false;
    redraw(handle, bar);
  }
  // Every release ends with SB_ENDSCROLL, for arrows and track as well as the thumb.
  if (IsWindow(handle)) sendScroll(handle, bar, SB_ENDSCROLL, 0);
}

// A point of the window's client area in window coordinates.
POINT clientToWindow(HWND handle, LPARAM lParam) {
  // The coordinates are read as SHORT so that a pointer left or above the window keeps its
  // negative sign.
  POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  if (WindowPtr window = windowOf(handle)) {
    const RECT client = clientRectOf(*window);
    point.x += client.left;
    point.y += client.top;
  }
  return point;
}

}  // namespace

bool scrollBarMouse(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // True only for a window of the ScrollBar class.
  const bool control = scrollBarOf(handle, SB_CTL) != nullptr;
  switch (message) {
    case WM_NCLBUTTONDOWN: {
      if (wParam != HTVSCROLL && wParam != HTHSCROLL) return false;
      const RECT window = windowRectOnScreen(handle);
      // The WM_NCLBUTTONDOWN point is in screen coordinates and is moved into window coordinates,
      // where the window's bars lie.
      const POINT point{static_cast<SHORT>(LOWORD(lParam)) - window.left,
                        static_cast<SHORT>(HIWORD(lParam)) - window.top};
      press(handle, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, point);
      return true;
    }
    case WM_LBUTTONDOWN:
    // A double-click is taken as another press, so quick clicks each scroll a step.
    case WM_LBUTTONDBLCLK:
      if (!control) return false;
      press(handle, SB_CTL, {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
      return true;
    case WM_MOUSEMOVE:
      if (tracking.window != handle) return false;
      // Moves during an arrow or track press are consumed without effect; the timer repeats the
      // step wherever the pointer is.
      if (tracking.part == Part::kThumb) {
        const POINT point = control ? POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}
                                    : clientToWindow(handle, lParam);
        dragThumb(handle, tracking.bar, point);
      }
      return true;
    case WM_LBUTTONUP:
      if (tracking.window != handle) return false;
      release(handle, tracking.bar);
      return true;
    default: return false;
  }
}

namespace {

// The keys of a focused scroll bar control, as its arrows, track and ends would scroll.
bool pressKey(HWND handle, WPARAM key) {
  WORD code;
  switch (key) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return false;
  }
  sendScroll(handle, SB_CTL, code, 0);
  // Each key makes a whole scroll: its step, then SB_ENDSCROLL if the control still exists. Home
  // and End become INT_MIN and INT_MAX in requestedScrollPosition.
  if (IsWindow(handle)) sendScroll(handle, SB_CTL, SB_ENDSCROLL, 0);
  return true;
}

}  // namespace

LRESULT CALLBACK ScrollBarProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Asks a dialog to hand arrow keys to the control rather than move the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: pressKey(handle, wParam); return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(handle, &paint);
      if (dc != nullptr) {
        RECT client{};
        GetClientRect(handle, &client);
        drawScrollBar(dc, client, isVerticalBar(handle, SB_CTL), *scrollBarOf(handle, SB_CTL),
                      IsWindowEnabled(handle) != FALSE);
      }
      EndPaint(handle, &paint);
      return 0;
    }
    // No erase is needed: drawScrollBar covers the whole client area.
    case WM_ERASEBKGND: return 1;
    // Enabling or disabling changes how the arrows and thumb are drawn.
    case WM_ENABLE: InvalidateRect(handle, nullptr, FALSE); return 0;
    // wParam is the position and lParam whether to redraw; the old position is returned.
    case SBM_SETPOS: return moveScrollPosition(handle, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS: return GetScrollPos(handle, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      // Read before the new range can clamp it, so the position from before is returned.
      const int old = GetScrollPos(handle, SB_CTL);
      SCROLLINFO info{sizeof info, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
      applyScrollInfo(handle, SB_CTL, info, message == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE:
      // wParam and lParam are pointers to receive the range; null ones are skipped.
      GetScrollRange(handle, SB_CTL, reinterpret_cast<LPINT>(wParam), reinterpret_cast<LPINT>(lParam));
      return 0;
    case SBM_ENABLE_ARROWS: return enableArrows(handle, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
      return lParam != 0
                 ? applyScrollInfo(handle, SB_CTL, *reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam))
                 : 0;
    case SBM_GETSCROLLINFO:
      return lParam != 0 && readScrollInfo(handle, SB_CTL, *reinterpret_cast<LPSCROLLINFO>(lParam));
    default:
      // Mouse messages the bar handles stop here; all others go to the default procedure.
      if (scrollBarMouse(handle, message, wParam, lParam)) return 0;
      return DefWindowProcA(handle, message, wParam, lParam);
  }
}

}  // namespace winlayer::user32
