// The dotted rectangle that marks the focused control: every other pixel of
// its outline inverted, so that drawing it twice takes it away again.
#include <windows.h>

namespace {

void invertDot(HDC dc, int x, int y) {
  const COLORREF color = GetPixel(dc, x, y);
  if (color == CLR_INVALID) return;
  SetPixel(dc, x, y, RGB(255 - GetRValue(color), 255 - GetGValue(color), 255 - GetBValue(color)));
}

}  // namespace

BOOL WINAPI DrawFocusRect(HDC dc, const RECT *rect) {
  if (dc == nullptr || rect == nullptr) return FALSE;
  const int right = rect->right - 1, bottom = rect->bottom - 1;
  if (right < rect->left || bottom < rect->top) return TRUE;
  // The dots keep one pattern across the whole outline, as the corners meet.
  for (int x = rect->left; x <= right; ++x) {
    if ((x + rect->top) % 2 == 0) invertDot(dc, x, rect->top);
    if (bottom != rect->top && (x + bottom) % 2 == 0) invertDot(dc, x, bottom);
  }
  for (int y = rect->top + 1; y < bottom; ++y) {
    if ((rect->left + y) % 2 == 0) invertDot(dc, rect->left, y);
    if (right != rect->left && (right + y) % 2 == 0) invertDot(dc, right, y);
  }
  return TRUE;
}
