// The progress bar: a range, a position and a step, drawn as a bar filled
// from the left (from the bottom when vertical) in the highlight colour.
#include <commctrl.h>

#include <algorithm>

#include "comctl.h"

namespace winlayer::comctl {
namespace {

// Per-window state, created on WM_NCCREATE, kept in the window's first extra slot and deleted on
// WM_NCDESTROY. A colour left at CLR_DEFAULT is resolved to a system colour each time the bar is
// painted.
struct Progress {
  int low = 0;
  int high = 100;
  int position = 0;
  int step = 10;
  COLORREF bar = CLR_DEFAULT;
  COLORREF background = CLR_DEFAULT;
};

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it.
Progress *progressOf(HWND handle) { return reinterpret_cast<Progress *>(GetWindowLongPtrA(handle, 0)); }

// Moves to `position` kept within the range; returns the previous position.
LRESULT moveTo(HWND handle, Progress &progress, long long position) {
  const int previous = progress.position;
  // Clamping in long long lets callers pass a sum that would overflow int; with range 0..200,
  // asking for 500 gives 200.
  progress.position = static_cast<int>(std::clamp<long long>(position, progress.low, progress.high));
  if (progress.position != previous) InvalidateRect(handle, nullptr, TRUE);
  return previous;
}

LRESULT setRange(HWND handle, Progress &progress, int low, int high) {
  // The old range comes back as MAKELONG(low, high), low bound in the low word; the default range
  // gives MAKELONG(0, 100).
  const LRESULT previous = MAKELONG(progress.low, progress.high);
  progress.low = low;
  progress.high = high;
  // Reversed bounds are accepted and swapped, so (150, 100) becomes 100..150.
  if (progress.high < progress.low) std::swap(progress.low, progress.high);
  // Pulls the current position into the new range: position 10 under a new range 100..150 becomes
  // 100.
  moveTo(handle, progress, progress.position);
  InvalidateRect(handle, nullptr, TRUE);
  return previous;
}

LRESULT setColour(HWND handle, COLORREF &colour, LPARAM value) {
  const COLORREF previous = colour;
  colour = static_cast<COLORREF>(value);
  InvalidateRect(handle, nullptr, TRUE);
  return previous;
}

COLORREF orSystem(COLORREF colour, int index) { return colour == CLR_DEFAULT ? GetSysColor(index) : colour; }

void fill(HDC dc, const RECT &area, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

void paint(HWND handle, const Progress &progress) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(handle, &paint);
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(handle, &client);
  fill(dc, client, orSystem(progress.background, COLOR_BTNFACE));
  const long long span = static_cast<long long>(progress.high) - progress.low;
  // A zero span leaves only the background and avoids dividing by zero.
  if (span > 0) {
    const long long done = static_cast<long long>(progress.position) - progress.low;
    RECT bar = client;
    // The filled length is size × done / span: a 200-pixel-wide bar with range 0..200 at 50 fills
    // columns 0 to 49. A vertical bar grows upward from the bottom edge.
    if (GetWindowLongPtrA(handle, GWL_STYLE) & PBS_VERTICAL)
      bar.top = bar.bottom - static_cast<int>((bar.bottom - bar.top) * done / span);
    else
      bar.right = bar.left + static_cast<int>((bar.right - bar.left) * done / span);
    fill(dc, bar, orSystem(progress.bar, COLOR_HIGHLIGHT));
  }
  EndPaint(handle, &paint);
}

}  // namespace

LRESULT CALLBACK ProgressProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Progress *progress = progressOf(handle);
  // Messages that arrive before WM_NCCREATE find no state and fall through to DefWindowProcA
  // below.
  if (message == WM_NCCREATE) {
    SetWindowLongPtrA(handle, 0, reinterpret_cast<LONG_PTR>(new Progress));
    return DefWindowProcA(handle, message, wParam, lParam);
  }
  if (progress == nullptr) return DefWindowProcA(handle, message, wParam, lParam);
  switch (message) {
    case PBM_SETRANGE: return setRange(handle, *progress, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32: return setRange(handle, *progress, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
      if (lParam != 0) *reinterpret_cast<PBRANGE *>(lParam) = PBRANGE{progress->low, progress->high};
      // A nonzero wParam asks for the low bound and zero for the high one; the PBRANGE pointer is
      // optional.
      return wParam ? progress->low : progress->high;
    case PBM_SETPOS: return moveTo(handle, *progress, static_cast<int>(wParam));
    case PBM_DELTAPOS:
      return moveTo(handle, *progress, static_cast<long long>(progress->position) + static_cast<int>(wParam));
    case PBM_GETPOS: return progress->position;
    case PBM_SETSTEP: {
      const int previous = progress->step;
      progress->step = static_cast<int>(wParam);
      return previous;
    }
    case PBM_STEPIT: {
      // Past the end the bar starts over from the beginning.
      long long next = static_cast<long long>(progress->position) + progress->step;
      // With range 0..200, position 190 and step 20, next is 210 and wraps to 10. A negative step
      // wraps from the high end, and moveTo still clamps a wrap larger than the span.
      if (next > progress->high) next = progress->low + (next - progress->high);
      if (next < progress->low) next = progress->high - (progress->low - next);
      return moveTo(handle, *progress, next);
    }
    case PBM_SETBARCOLOR: return setColour(handle, progress->bar, lParam);
    case PBM_SETBKCOLOR: return setColour(handle, progress->background, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(handle, *progress); return 0;
    case WM_NCDESTROY:
      // Cleared before the delete so any later message sees no state and goes to DefWindowProcA.
      SetWindowLongPtrA(handle, 0, 0);
      delete progress;
      return DefWindowProcA(handle, message, wParam, lParam);
    default: return DefWindowProcA(handle, message, wParam, lParam);
  }
}

}  // namespace winlayer::comctl
