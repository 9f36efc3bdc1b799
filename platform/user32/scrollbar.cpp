// Scroll bars: their records, the range, page and position rules, the
// layout of arrows, track and thumb, and their drawing in the 95 style.
#include "scrollbar.h"

#include <strings.h>

#include <algorithm>
#include <climits>

#include "control_common.h"

namespace winlayer::user32 {
namespace {

// The window's own bars, made when first used.
struct WindowScrollBars {
  // Indexed directly by the bar number: scrollBarOf only gets here with SB_HORZ (0) or SB_VERT
  // (1).
  ScrollBarState bars[2];  // SB_HORZ, SB_VERT
};

// The class name is compared without regard to case, so a class registered as "scrollbar" counts
// as well.
bool isScrollBarControl(const Window &window) { return strcasecmp(window.windowClass->name.c_str(), "ScrollBar") == 0; }

// Any bar other than SB_VERT maps to WS_HSCROLL, so callers pass only SB_HORZ or SB_VERT.
DWORD barStyle(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Shows or hides the window's own bars; the client area gives or takes their room.
void setBarsShown(HWND handle, DWORD bars, bool shown) {
  WindowPtr window = windowOf(handle);
  if (!window) return;
  const DWORD style = shown ? (window->style | bars) : (window->style & ~bars);
  // No style bit changes, so there is no repaint and no WM_SIZE.
  if (style == window->style) return;
  window->style = style;
  invalidateFrame(handle);
  invalidate(handle, nullptr, true);
  RECT client{};
  GetClientRect(handle, &client);
  // The client size is read after the style change, so WM_SIZE reports the room the bars took or
  // gave back; SIZE_RESTORED is sent whatever the window's state.
  callProcedure(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

// A control's bar fills its client area, while the window's own bars lie in the frame, so only the
// frame is invalidated for them. No erase is needed, since drawScrollBar covers every pixel of the
// bar.
void redrawBar(HWND handle, int bar) {
  if (bar == SB_CTL)
    InvalidateRect(handle, nullptr, FALSE);
  else
    invalidateFrame(handle);
}

void clampPosition(ScrollBarState &state) {
  // For example, with range 0..100 and page 10 the last position is 91, so a position of 95
  // becomes 91.
  state.position = std::clamp(state.position, state.minimum, lastScrollPosition(state));
}

void drawArrow(HDC dc, RECT box, bool vertical, bool towardsEnd, bool enabled) {
  FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge = box;
  DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
  // The arrow's triangle is greyed when the window is disabled, when there is nothing to scroll,
  // or when the arrow itself is disabled.
  HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const int middleX = (box.left + box.right) / 2, middleY = (box.top + box.bottom) / 2;
  // A triangle of four rows (or columns), its tip towards the arrow's direction.
  for (int i = 0; i < 4; ++i) {
    // With towardsEnd, rows from middleY-2 to middleY+1 have half-widths 3, 2, 1 and 0, so they
    // are 7, 5, 3 and 1 pixels wide and the tip points down or right. Otherwise the order is
    // reversed.
    const int half = towardsEnd ? 3 - i : i;
    const int offset = i - 2;
    RECT line = vertical ? RECT{middleX - half - 1, middleY + offset, middleX + half, middleY + offset + 1}
                         : RECT{middleX + offset, middleY - half - 1, middleX + offset + 1, middleY + half};
    FillRect(dc, &line, ink);
  }
}

}  // namespace

ScrollBarState *scrollBarOf(HWND handle, int bar) {
  WindowPtr window = windowOf(handle);
  if (!window) return nullptr;
  // SB_CTL gives a record only for a window of the ScrollBar class; the record is the control's
  // own state.
  if (bar == SB_CTL) return isScrollBarControl(*window) ? &controlState<ScrollBarState>(handle) : nullptr;
  if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
  // The record is made on first request, even for a window without WS_HSCROLL or WS_VSCROLL.
  if (!window->scrollBars) window->scrollBars = std::make_shared<WindowScrollBars>();
  return &static_cast<WindowScrollBars *>(window->scrollBars.get())->bars[bar];
}

bool isVerticalBar(HWND handle, int bar) {
  return bar == SB_CTL ? (windowStyle(handle) & SBS_VERT) != 0 : bar == SB_VERT;
}

RECT scrollBarRect(HWND handle, int bar) {
  WindowPtr window = windowOf(handle);
  if (!window) return {};
  // A control's bar is its whole client area, in client coordinates.
  if (bar == SB_CTL) {
    RECT client{};
    GetClientRect(handle, &client);
    return client;
  }
  if (!(window->style & barStyle(bar))) return {};
  const RECT client = clientRectOf(*window);
  // The vertical bar is a kScrollBarSize-wide strip just right of the client area, and the
  // horizontal one is a strip just below it. The square where they meet belongs to neither and is
  // painted by drawWindowScrollBars.
  if (bar == SB_VERT) return {client.right, client.top, client.right + kScrollBarSize, client.bottom};
  return {client.left, client.bottom, client.right, client.bottom + kScrollBarSize};
}

int lastScrollPosition(const ScrollBarState &state) {
  // This is worked in 64 bits because maximum - page + 1 can leave int. For example, range 0..99
  // with page 10 gives 90, and page 0 gives the maximum itself.
  const long long last = state.page > 0 ? static_cast<long long>(state.maximum) - state.page + 1 : state.maximum;
  // Never below the minimum: range 0..9 with page 20 gives -10, which becomes 0.
  return static_cast<int>(std::max<long long>(last, state.minimum));
}

BarLayout layoutOf(RECT rect, bool vertical, const ScrollBarState &state) {
  BarLayout layout;
  layout.length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
  const int thickness = vertical ? rect.right - rect.left : rect.bottom - rect.top;
  // Arrows are as long as the bar is thick, but shrink to half the length so both fit. For
  // example, 16 thick and 20 long gives arrows of 10 and a track of 0.
  layout.arrow = std::min(thickness, layout.length / 2);
  const int track = layout.length - 2 * layout.arrow;
  const int last = lastScrollPosition(state);
  // Here thumbLength and thumbStart stay 0. This also guarantees last > minimum, so the division
  // below is never by zero.
  if (last <= state.minimum || state.disabledArrows == ESB_DISABLE_BOTH) return layout;  // nothing to move
  const long long span = static_cast<long long>(state.maximum) - state.minimum + 1;
  // The thumb's share of the track equals the page's share of the range. For example, a length of
  // 200 and a thickness of 16 give a track of 168; with range 0..99 and page 10 the thumb is
  // 168*10/100 = 16. Without a page the thumb is square.
  int thumb = state.page > 0 ? static_cast<int>(track * static_cast<long long>(state.page) / span) : thickness;
  thumb = std::max(thumb, 8);
  // When even the 8-pixel minimum does not fit the track, no thumb is drawn.
  if (thumb > track) return layout;
  const int shown = state.tracking ? state.trackPosition : state.position;
  layout.thumbLength = thumb;
  // In 64 bits: a range may span the whole of int.
  const long long travelled = static_cast<long long>(std::clamp(shown, state.minimum, last)) - state.minimum;
  // Continuing the example, last is 90 and a position of 45 gives 16 + (168-16)*45/90 = 92.
  layout.thumbStart =
      layout.arrow + static_cast<int>((track - thumb) * travelled / (static_cast<long long>(last) - state.minimum));
  return layout;
}

namespace {

// The track is a fine checkerboard of highlight and face: two colours that
// every palette holds, so that an 8-bit screen shows the same light grey.
void fillTrack(HDC dc, const RECT &track) {
  FillRect(dc, &track, GetSysColorBrush(COLOR_BTNFACE));
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  for (int y = track.top; y < track.bottom; ++y)
    for (int x = track.left + ((track.left + y) & 1); x < track.right; x += 2) SetPixel(dc, x, y, light);
}

}  // namespace

void drawScrollBar(HDC dc, RECT rect, bool vertical, const ScrollBarState &state, bool enabled) {
  if (IsRectEmpty(&rect)) return;
  const BarLayout layout = layoutOf(rect, vertical, state);
  // Maps a span [from, to) along the bar to a rectangle across its full thickness.
  auto along = [&](int from, int to) {
    return vertical ? RECT{rect.left, rect.top + from, rect.right, rect.top + to}
                    : RECT{rect.left + from, rect.top, rect.left + to, rect.bottom};
  };
  RECT track = along(layout.arrow, layout.length - layout.arrow);
  fillTrack(dc, track);
  // With nothing to scroll, both arrows are drawn grey and the track is left without a thumb.
  const bool active = enabled && layout.thumbLength > 0;
  drawArrow(dc, along(0, layout.arrow), vertical, false, active && !(state.disabledArrows & ESB_DISABLE_LTUP));
  drawArrow(dc, along(layout.length - layout.arrow, layout.length), vertical, true,
            active && !(state.disabledArrows & ESB_DISABLE_RTDN));
  if (active) {
    RECT thumb = along(layout.thumbStart, layout.thumbStart + layout.thumbLength);
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
  }
}

void drawWindowScrollBars(HWND handle, HDC windowDC) {
  WindowPtr window = windowOf(handle);
  if (!window || !(window->style & (WS_VSCROLL | WS_HSCROLL))) return;
  const bool enabled = IsWindowEnabled(handle) != FALSE;
  for (int bar : {SB_HORZ, SB_VERT})
    if (window->style & barStyle(bar))
      drawScrollBar(windowDC, scrollBarRect(handle, bar), bar == SB_VERT, *scrollBarOf(handle, bar), enabled);
  if ((window->style & WS_VSCROLL) && (window->style & WS_HSCROLL)) {
    const RECT client = clientRectOf(*window);
    RECT corner{client.right, client.bottom, client.right + kScrollBarSize, client.bottom + kScrollBarSize};
    // This is the square below the vertical bar and right of the horizontal one, which neither bar
    // covers.
    FillRect(windowDC, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

int applyScrollInfo(HWND handle, int bar, const SCROLLINFO &info, BOOL redraw) {
  ScrollBarState *state = scrollBarOf(handle, bar);
  if (state == nullptr) return 0;
  if (info.fMask & SIF_RANGE) {
    state->minimum = info.nMin;
    // An inverted range is raised to empty-but-valid: nMin 10 with nMax 5 stores 10..10.
    state->maximum = std::max(info.nMax, info.nMin);
  }
  if (info.fMask & SIF_PAGE) state->page = info.nPage;
  const long long span = static_cast<long long>(state->maximum) - state->minimum + 1;
  // The page is capped at the range's size. For example, range 0..9 with page 50 stores 10.
  if (state->page > span) state->page = static_cast<UINT>(span);
  if (info.fMask & SIF_POS) state->position = info.nPos;
  // The position is clamped even without SIF_POS, so a new range or page pulls the old position
  // inside.
  clampPosition(*state);
  if (info.fMask & (SIF_RANGE | SIF_PAGE)) {
    // A bar with nothing to scroll goes, or stays greyed with SIF_DISABLENOSCROLL.
    const bool needed = lastScrollPosition(*state) > state->minimum;
    if (needed || (info.fMask & SIF_DISABLENOSCROLL)) {
      // This replaces any arrows disabled earlier through EnableScrollBar.
      state->disabledArrows = needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
      if (bar != SB_CTL) setBarsShown(handle, barStyle(bar), true);
    } else if (bar != SB_CTL) {
      // A control with nothing to scroll stays visible; only the window's own bars are hidden.
      setBarsShown(handle, barStyle(bar), false);
    }
  }
  if (redraw) redrawBar(handle, bar);
  return state->position;
}

BOOL readScrollInfo(HWND handle, int bar, SCROLLINFO &info) {
  WindowPtr window = windowOf(handle);
  if (!window) return FALSE;
  // This check comes before scrollBarOf, so a read never creates a record for a window that has
  // neither a record nor the bar styles.
  if (bar != SB_CTL && !window->scrollBars && !(window->style & (WS_VSCROLL | WS_HSCROLL))) return FALSE;
  const ScrollBarState *state = scrollBarOf(handle, bar);
  if (state == nullptr) return FALSE;
  if (info.fMask & SIF_RANGE) {
    info.nMin = state->minimum;
    info.nMax = state->maximum;
  }
  if (info.fMask & SIF_PAGE) info.nPage = state->page;
  if (info.fMask & SIF_POS) info.nPos = state->position;
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = state->tracking ? state->trackPosition : state->position;
  return TRUE;
}

int moveScrollPosition(HWND handle, int bar, int position, BOOL redraw) {
  ScrollBarState *state = scrollBarOf(handle, bar);
  if (state == nullptr) return 0;
  const int old = state->position;
  state->position = position;
  // The stored position is clamped, but the value returned is the one held before. For example,
  // range 0..100 with page 0 turns a request of 150 into 100.
  clampPosition(*state);
  if (redraw) redrawBar(handle, bar);
  return old;
}

BOOL enableArrows(HWND handle, int bar, UINT arrows) {
  ScrollBarState *state = scrollBarOf(handle, bar);
  // Returns FALSE both when there is no record and when the arrows already match; no redraw
  // happens in either case.
  if (state == nullptr || state->disabledArrows == arrows) return FALSE;
  state->disabledArrows = arrows;
  redrawBar(handle, bar);
  return TRUE;
}

long long requestedScrollPosition(HWND handle, int bar, WPARAM request, int current, int line, int page) {
  switch (LOWORD(request)) {
    // Worked in 64 bits so that current ± line cannot overflow; the caller bounds the result.
    case SB_LINEUP: return static_cast<long long>(current) - line;
    case SB_LINEDOWN: return static_cast<long long>(current) + line;
    case SB_PAGEUP: return static_cast<long long>(current) - page;
    case SB_PAGEDOWN: return static_cast<long long>(current) + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The 32-bit place of the thumb; the message carries only 16 bits.
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, current};
      GetScrollInfo(handle, bar, &info);
      return info.nTrackPos;
    }
    // The extremes stand for the ends of the range once the caller clamps them.
    case SB_TOP: return INT_MIN;
    case SB_BOTTOM: return INT_MAX;
    default: return current;
  }
}

LRESULT windowScrollBarHit(HWND handle, POINT screen) {
  const RECT window = windowRectOnScreen(handle);
  // The window's own bars are placed in window coordinates, so the screen point is moved into
  // them. A point in the corner square hits neither bar and gives 0.
  const POINT inWindow{screen.x - window.left, screen.y - window.top};
  for (int bar : {SB_VERT, SB_HORZ}) {
    const RECT rect = scrollBarRect(handle, bar);
    if (PtInRect(&rect, inWindow)) return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
  }
  return 0;
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

int WINAPI SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (info == nullptr || !checkedWindow(window)) return 0;
  return applyScrollInfo(window, bar, *info, redraw);
}

BOOL WINAPI GetScrollInfo(HWND window, int bar, LPSCROLLINFO info) {
  if (info == nullptr || !checkedWindow(window)) return FALSE;
  return readScrollInfo(window, bar, *info);
}

BOOL WINAPI SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  // The record is checked here because applyScrollInfo returns a position, not success; this check
  // also creates a window bar's record.
  if (!checkedWindow(window) || scrollBarOf(window, bar) == nullptr) return FALSE;
  SCROLLINFO info{sizeof info, SIF_RANGE, minimum, maximum, 0, 0, 0};
  applyScrollInfo(window, bar, info, redraw);
  return TRUE;
}

BOOL WINAPI GetScrollRange(HWND window, int bar, LPINT minimum, LPINT maximum) {
  SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
  const BOOL found = checkedWindow(window) && readScrollInfo(window, bar, info);
  // The outputs are written even on failure, and are then 0.
  if (minimum != nullptr) *minimum = info.nMin;
  if (maximum != nullptr) *maximum = info.nMax;
  return found;
}

int WINAPI SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  if (!checkedWindow(window)) return 0;
  return moveScrollPosition(window, bar, position, redraw);
}

int WINAPI GetScrollPos(HWND window, int bar) {
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
  // On failure this returns 0, which cannot be told apart from a position of 0.
  return checkedWindow(window) && readScrollInfo(window, bar, info) ? info.nPos : 0;
}

BOOL WINAPI ShowScrollBar(HWND window, int bar, BOOL show) {
  if (!checkedWindow(window)) return FALSE;
  switch (bar) {
    // For SB_CTL the whole control window is shown or hidden.
    case SB_CTL: ShowWindow(window, show ? SW_SHOW : SW_HIDE); return TRUE;
    case SB_HORZ: setBarsShown(window, WS_HSCROLL, show != FALSE); return TRUE;
    case SB_VERT: setBarsShown(window, WS_VSCROLL, show != FALSE); return TRUE;
    case SB_BOTH: setBarsShown(window, WS_HSCROLL | WS_VSCROLL, show != FALSE); return TRUE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

BOOL WINAPI EnableScrollBar(HWND window, UINT bars, UINT arrows) {
  if (!checkedWindow(window)) return FALSE;
  if (bars == SB_BOTH) {
    // Both bars are always tried, without short-circuiting; the result is TRUE if either of them
    // changed.
    const BOOL horizontal = enableArrows(window, SB_HORZ, arrows);
    const BOOL vertical = enableArrows(window, SB_VERT, arrows);
    return horizontal || vertical;
  }
  return enableArrows(window, static_cast<int>(bars), arrows);
}
