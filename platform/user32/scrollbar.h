// Scroll bars: the window's own bars in its non-client area (WS_VSCROLL,
// WS_HSCROLL) and the "ScrollBar" control (SB_CTL) share one record, one
// layout, one drawing and one mouse tracking.
#ifndef WINLAYER_USER32_SCROLLBAR_H
#define WINLAYER_USER32_SCROLLBAR_H

#include <windows.h>

namespace winlayer::user32 {

struct ScrollBarState {
  int minimum = 0;
  int maximum = 100;
  UINT page = 0;
  int position = 0;
  int trackPosition = 0;
  UINT disabledArrows = 0;  // ESB_DISABLE_...
  bool tracking = false;    // the thumb is being dragged: drawn at trackPosition
};

// The thickness of a bar and the length of its arrows.
constexpr int kScrollBarSize = 16;

// The record of a bar: SB_HORZ or SB_VERT of the window, or SB_CTL of a
// "ScrollBar" control. Null for anything else.
ScrollBarState *scrollBarOf(HWND handle, int bar);
// Whether the bar lies vertically.
bool isVerticalBar(HWND handle, int bar);
// Where the bar lies: window coordinates for SB_HORZ/SB_VERT, client
// coordinates for SB_CTL. Empty when the window shows no such bar.
RECT scrollBarRect(HWND handle, int bar);

// Where arrows and thumb lie along a bar, from its start.
struct BarLayout {
  int length = 0;
  int arrow = 0;
  int thumbStart = 0;
  int thumbLength = 0;  // 0: no thumb, nothing to scroll
};
BarLayout layoutOf(RECT rect, bool vertical, const ScrollBarState &state);

// The rules of the bar's record behind the scroll functions and messages.
int applyScrollInfo(HWND handle, int bar, const SCROLLINFO &info, BOOL redraw);  // the new position
BOOL readScrollInfo(HWND handle, int bar, SCROLLINFO &info);
int moveScrollPosition(HWND handle, int bar, int position, BOOL redraw);  // the old position
BOOL enableArrows(HWND handle, int bar, UINT arrows);

// The position a WM_VSCROLL or WM_HSCROLL request asks for, from the current
// one, a line and a page; the caller bounds it.
long long requestedScrollPosition(HWND handle, int bar, WPARAM request, int current, int line, int page);

// The highest position the thumb can reach: the range less the page.
int lastScrollPosition(const ScrollBarState &state);

// Draws a bar into `rect` of the DC.
void drawScrollBar(HDC dc, RECT rect, bool vertical, const ScrollBarState &state, bool enabled);
// Draws the window's own bars (and the corner between them) into a DC of the whole window.
void drawWindowScrollBars(HWND handle, HDC windowDC);

// Which of the window's own bars is at a screen point: HTVSCROLL, HTHSCROLL or 0.
LRESULT windowScrollBarHit(HWND handle, POINT screen);
// The mouse on a bar: a button pressed on it (WM_NCLBUTTONDOWN with HTVSCROLL or
// HTHSCROLL, or WM_LBUTTONDOWN on a control), moved and released while it
// tracks. Returns false for messages that are not the bar's.
bool scrollBarMouse(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace winlayer::user32

#endif
