// Rectangle arithmetic. An empty rectangle has no width or no height.
#include <windows.h>

#include <algorithm>

// Win32 rectangle helpers where right and bottom are exclusive: width is right minus left, and
// PtInRect excludes points on those edges. A null pointer makes every function return FALSE,
// except IsRectEmpty, which counts null as empty.
BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return FALSE;
  *rect = {left, top, right, bottom};
  return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT dest, const RECT *source) {
  if (dest == nullptr || source == nullptr) return FALSE;
  *dest = *source;
  return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

// Negative amounts shrink; {0,0,10,10} with dx 2 becomes {-2,0,12,10}.
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy) {
  if (rect == nullptr) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT *rect) {
  // Zero width or height, or an inside-out rectangle, is empty.
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL WINAPI EqualRect(const RECT *a, const RECT *b) {
  return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
         a->bottom == b->bottom;
}

BOOL WINAPI PtInRect(const RECT *rect, POINT point) {
  // {0,0,10,10} holds (9,9) but not (10,5).
  return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
         point.y < rect->bottom;
}

BOOL WINAPI IntersectRect(LPRECT dest, const RECT *a, const RECT *b) {
  if (dest == nullptr || a == nullptr || b == nullptr) return FALSE;
  RECT result{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
              std::min(a->bottom, b->bottom)};
  // Rectangles that only touch, such as {0,0,10,10} and {10,0,20,10}, give left 10 and right 10,
  // which is empty, so dest is zeroed.
  if (IsRectEmpty(&result)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  *dest = result;
  return TRUE;
}

BOOL WINAPI UnionRect(LPRECT dest, const RECT *a, const RECT *b) {
  if (dest == nullptr || a == nullptr || b == nullptr) return FALSE;
  // Empty operands are ignored; when both are empty dest receives b and FALSE is returned.
  // {0,0,2,2} with {5,5,6,6} gives {0,0,6,6}.
  if (IsRectEmpty(a)) return CopyRect(dest, b) && !IsRectEmpty(b);
  if (IsRectEmpty(b)) return CopyRect(dest, a);
  *dest = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
           std::max(a->bottom, b->bottom)};
  return TRUE;
}
