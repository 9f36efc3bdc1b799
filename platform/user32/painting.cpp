// Invalidation, WM_PAINT and device contexts. Each top-level window owns a
// surface; its children draw into it at their place, clipped to their
// ancestors' client areas. The non-client area (frame, caption, close box)
// is drawn by the layer in the plain 95 style.
#include <winlayer/display.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "caption.h"
#include "caption_icon.h"
#include "menu.h"
#include "scrollbar.h"
#include "window.h"

namespace winlayer::user32 {
namespace {

// The part of the top-level surface that a window may draw into: its
// rectangle (or client area) clipped by every ancestor's client area.
RECT visibleArea(HWND handle, bool clientOnly, POINT *origin) {
  // The tree lock keeps parents and offsets consistent while the ancestor chain is walked.
  // `origin` is the window's, or its client area's, unclipped top-left corner on the surface; the
  // returned area may be empty or smaller.
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  WindowPtr window = windowOf(handle);
  if (!window) return {};
  POINT offset = offsetInTopLevel(handle);
  RECT area{offset.x, offset.y, offset.x + window->rect.right - window->rect.left,
            offset.y + window->rect.bottom - window->rect.top};
  if (clientOnly) {
    RECT client = clientRectOf(*window);
    area = {offset.x + client.left, offset.y + client.top, offset.x + client.right, offset.y + client.bottom};
  }
  *origin = {area.left, area.top};
  for (WindowPtr parent = windowOf(window->parent); parent; parent = windowOf(parent->parent)) {
    POINT parentOffset = offsetInTopLevel(parent->handle);
    RECT client = clientRectOf(*parent);
    OffsetRect(&client, parentOffset.x, parentOffset.y);
    IntersectRect(&area, &area, &client);
  }
  return area;
}

// `limit`, when given, narrows the clip to that part of the client area.
HDC surfaceDC(HWND handle, bool clientOnly, const RECT *limit = nullptr) {
  // A null handle or the desktop window draws on the whole screen surface.
  if (handle == nullptr || handle == GetDesktopWindow()) {
    gdi::Surface *screen = gdi::screenSurface();
    RECT all{0, 0, gdi::surfaceWidth(screen), gdi::surfaceHeight(screen)};
    return gdi::createSurfaceDC(screen, {0, 0}, all);
  }
  // Children have no surface of their own; they draw into their top-level window's surface, offset
  // by `origin`.
  WindowPtr top = windowOf(topLevelOf(handle));
  if (!top || top->surface == nullptr) return nullptr;
  POINT origin{};
  RECT clip = visibleArea(handle, clientOnly, &origin);
  if (limit != nullptr) {
    RECT part = *limit;
    // `limit` is in client coordinates, so it is moved by the origin before clipping.
    OffsetRect(&part, origin.x, origin.y);
    IntersectRect(&clip, &clip, &part);
  }
  return gdi::createSurfaceDC(top->surface, origin, clip);
}

HWND findPaintable(HWND handle, HWND filter) {
  // Searches depth-first, a window before its children, so a parent paints before the children
  // that draw over it. Only windows matching the filter count, but the search still descends past
  // non-matching parents.
  WindowPtr window = windowOf(handle);
  if (!window || !(window->style & WS_VISIBLE)) return nullptr;
  const bool matches = filter == nullptr || handle == filter || IsChild(filter, handle);
  if (matches && (window->frameDirty || !IsRectEmpty(&window->update))) return handle;
  for (HWND child : childrenOf(handle))
    if (HWND found = findPaintable(child, filter)) return found;
  return nullptr;
}

void fillWithClassBrush(HWND handle, HDC dc) {
  WindowPtr window = windowOf(handle);
  if (!window) return;
  // A background value of at most COLOR_INFOBK + 1 is a system colour index plus one, turned into
  // that colour's brush.
  HBRUSH brush = window->windowClass->background;
  if (brush == nullptr) return;
  const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(brush);
  if (value <= COLOR_INFOBK + 1) brush = GetSysColorBrush(static_cast<int>(value) - 1);
  RECT client;
  GetClientRect(handle, &client);
  FillRect(dc, &client, brush);
}

// Where a window's client area starts, in its parent's client coordinates.
POINT clientOriginInParent(const Window &window) {
  // For example, a child at (10, 20) whose client area starts 2 pixels in sits at (12, 22) in its
  // parent's client area.
  RECT client = clientRectOf(window);
  return {window.rect.left + client.left, window.rect.top + client.top};
}

void invalidateWithChildren(Window &window, const RECT &area, bool erase);

// Marks the part of a child inside `area` (its parent's client coordinates)
// invalid: the frame when the part reaches it, the client part with the
// child's own children.
void invalidateChildPart(Window &child, const RECT &area, bool erase) {
  // If the part is not wholly inside the client area, it touches the frame, so WM_NCPAINT is due.
  // Only the client portion, in client coordinates, goes on to the child's update area and its
  // children.
  RECT part;
  if (!(child.style & WS_VISIBLE) || !IntersectRect(&part, &area, &child.rect)) return;
  OffsetRect(&part, -child.rect.left, -child.rect.top);
  const RECT client = clientRectOf(child);
  RECT inside;
  if (!IntersectRect(&inside, &part, &client) || !EqualRect(&inside, &part)) child.frameDirty = true;
  if (IsRectEmpty(&inside)) return;
  OffsetRect(&inside, -client.left, -client.top);
  invalidateWithChildren(child, inside, erase);
}

// Children draw on their parent's pixels, so whatever makes part of a window
// invalid makes the children there invalid too, at every depth.
void invalidateWithChildren(Window &window, const RECT &area, bool erase) {
  // The update area only grows: the new area is merged by union, and erase stays set once any
  // caller asks for it. A window owned by another thread is woken so that its loop notices the
  // paint.
  UnionRect(&window.update, &window.update, &area);
  window.erase = window.erase || erase;
  for (HWND child : childrenOf(window.handle))
    if (WindowPtr childWindow = windowOf(child)) invalidateChildPart(*childWindow, area, erase);
  if (!ownedByCallingThread(window)) wakeThread(window.threadId);
}

}  // namespace

// The area is clipped to the client rectangle, and a rectangle that misses it does nothing at all.
void invalidate(HWND handle, const RECT *rect, bool erase) {
  WindowPtr window = windowOf(handle);
  if (!window) return;
  RECT client;
  GetClientRect(handle, &client);
  RECT area = client;
  if (rect != nullptr && !IntersectRect(&area, rect, &client)) return;
  invalidateWithChildren(*window, area, erase);
  // Later siblings are drawn over this window: where they overlap the
  // invalid part, they must be drawn again after it.
  if (window->parent == nullptr) return;
  // Moving the area from client coordinates to the parent's client coordinates lets it be tested
  // against the siblings' rectangles.
  const POINT origin = clientOriginInParent(*window);
  OffsetRect(&area, origin.x, origin.y);
  const std::vector<HWND> siblings = childrenOf(window->parent);
  // Siblings listed after this window are drawn over it, so each one overlapping the area is
  // invalidated too.
  for (auto at = std::find(siblings.begin(), siblings.end(), handle); at != siblings.end(); ++at)
    if (*at != handle)
      if (WindowPtr sibling = windowOf(*at)) invalidateChildPart(*sibling, area, erase);
}

void invalidateFrame(HWND handle) {
  if (WindowPtr window = windowOf(handle)) window->frameDirty = true;
}

HWND windowNeedingPaint(HWND filter) {
  // Only the calling thread's windows are searched, since each thread paints its own.
  const DWORD self = GetCurrentThreadId();
  for (HWND top : topLevelWindows()) {
    WindowPtr window = windowOf(top);
    if (!window || window->threadId != self) continue;
    if (HWND found = findPaintable(top, filter)) return found;
  }
  return nullptr;
}

void paintNow(HWND handle) {
  WindowPtr window = windowOf(handle);
  if (!window || !IsWindowVisible(handle)) return;
  // The frame is drawn before the client area, and the flag is cleared first.
  if (window->frameDirty) {
    window->frameDirty = false;
    callProcedure(handle, WM_NCPAINT, 1, 0);
  }
  if (!IsRectEmpty(&window->update)) callProcedure(handle, WM_PAINT, 0, 0);
  if (!IsRectEmpty(&window->update)) {
    // A procedure that does not validate would be asked forever; the platform
    // would too, but the headless desktop cannot afford the busy loop.
    SetRectEmpty(&window->update);
    window->erase = false;
  }
}

void drawNonClient(HWND handle) {
  WindowPtr window = windowOf(handle);
  if (!window) return;
  HDC dc = surfaceDC(handle, false);
  if (dc == nullptr) return;
  RECT rect{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  const DWORD style = window->style, exStyle = window->exStyle;
  // A thick frame takes a 2-pixel raised edge plus 2 face-coloured lines, 4 pixels in all; a
  // dialog frame takes 3 pixels, and a plain border 1. Each step shrinks `rect`, so the caption
  // and client edges start inside it.
  if (style & WS_THICKFRAME || style & WS_DLGFRAME || exStyle & WS_EX_DLGMODALFRAME) {
    DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    const int extra = (style & WS_THICKFRAME) ? 2 : 1;
    for (int i = 0; i < extra; ++i) {
      FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
      InflateRect(&rect, -1, -1);
    }
  } else if (style & WS_BORDER) {
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&rect, -1, -1);
  }
  if (exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (exStyle & WS_EX_STATICEDGE) DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if ((style & WS_CAPTION) == WS_CAPTION) {
    // Windows of other threads are drawn with an active caption, because only the calling thread's
    // active window is known here.
    const bool active = activeOfThread() == handle || window->threadId != GetCurrentThreadId();
    RECT caption{rect.left, rect.top, rect.right, rect.top + GetSystemMetrics(SM_CYCAPTION) - 1};
    FillRect(dc, &caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT title = caption;
    title.left += 4 + drawCaptionIcon(*window, dc, caption);
    if (style & WS_SYSMENU) {
      // The close box: a raised button with a cross.
      RECT box = closeBoxOf(caption);
      FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
      RECT edge = box;
      DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
      HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
      // Draws each diagonal twice, one pixel apart, so the cross is two pixels thick.
      for (int d = 0; d < 2; ++d) {
        MoveToEx(dc, box.left + 4 + d, box.top + 3, nullptr);
        LineTo(dc, box.right - 5 + d, box.bottom - 3);
        MoveToEx(dc, box.right - 6 + d, box.top + 3, nullptr);
        LineTo(dc, box.left + 3 + d, box.bottom - 3);
      }
      SelectObject(dc, oldPen);
      // The title ends just left of the minimize and maximize boxes.
      title.right = drawMinimizeMaximizeBoxes(dc, style, caption, box.left - 2) - 2;
    }
    LOGFONTA font{};
    font.lfHeight = -11;
    font.lfWeight = FW_BOLD;
    std::strcpy(font.lfFaceName, "MS Sans Serif");
    // The bold caption font is created for each paint and deleted after the title is drawn.
    HFONT bold = CreateFontIndirectA(&font);
    HGDIOBJ oldFont = SelectObject(dc, bold);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextA(dc, window->text.c_str(), -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    DeleteObject(bold);
  }
  // The bar highlight comes from the menu session, so an open menu's item is shown pressed.
  if (menuBarHeight(*window) > 0) drawMenuBar(handle, dc, sessionBarHighlight(handle));
  drawWindowScrollBars(handle, dc);
  gdi::releaseSurfaceDC(dc);
  presentWindow(handle, nullptr);
}

// A null `clientPart` shows the whole window, frame included; otherwise only that part of the
// client area is shown. A hidden window, or an empty visible area, presents nothing.
void presentWindow(HWND handle, const RECT *clientPart) {
  if (!IsWindowVisible(handle)) return;
  WindowPtr top = windowOf(topLevelOf(handle));
  if (!top || top->surface == nullptr) return;
  POINT origin{};
  RECT area = visibleArea(handle, clientPart != nullptr, &origin);
  if (clientPart != nullptr) {
    RECT part = *clientPart;
    OffsetRect(&part, origin.x, origin.y);
    IntersectRect(&area, &area, &part);
  }
  if (IsRectEmpty(&area)) return;
  desktop::display().present(top->handle, gdi::surfacePixels(top->surface), gdi::surfaceWidth(top->surface),
                             gdi::surfaceHeight(top->surface), area);
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

BOOL WINAPI InvalidateRect(HWND handle, const RECT *rect, BOOL erase) {
  // A null handle repaints every top-level window, frames included.
  if (handle == nullptr) {
    for (HWND top : topLevelWindows())
      RedrawWindow(top, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
    return TRUE;
  }
  WindowPtr window = checkedWindow(handle);
  if (!window) return FALSE;
  if (!ownedByCallingThread(*window)) {
    // The rectangle is copied by value, so the call on the owning thread does not read through the
    // caller's pointer.
    const bool whole = rect == nullptr;
    const RECT part = whole ? RECT{} : *rect;
    return static_cast<BOOL>(
        runOnWindowThread(handle, [=] { return LRESULT{InvalidateRect(handle, whole ? nullptr : &part, erase)}; }));
  }
  invalidate(handle, rect, erase);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND handle, const RECT *) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return FALSE;
  if (!ownedByCallingThread(*window))
    return static_cast<BOOL>(runOnWindowThread(handle, [=] { return LRESULT{ValidateRect(handle, nullptr)}; }));
  // The whole update area is emptied, whatever rectangle is passed.
  SetRectEmpty(&window->update);
  window->erase = false;
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND handle, LPRECT rect, BOOL) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return FALSE;
  if (rect != nullptr) *rect = window->update;
  return !IsRectEmpty(&window->update);
}

BOOL WINAPI RedrawWindow(HWND handle, const RECT *rect, HRGN region, UINT flags) {
  if (handle == nullptr) return InvalidateRect(nullptr, rect, (flags & RDW_ERASE) != 0);
  WindowPtr window = checkedWindow(handle);
  if (!window) return FALSE;
  if (!ownedByCallingThread(*window)) {
    const bool whole = rect == nullptr;
    const RECT part = whole ? RECT{} : *rect;
    return static_cast<BOOL>(runOnWindowThread(
        handle, [=] { return LRESULT{RedrawWindow(handle, whole ? nullptr : &part, region, flags)}; }));
  }
  // Steps run in order: frame, invalidate, validate, then an immediate paint.
  if (flags & RDW_FRAME) invalidateFrame(handle);
  if (flags & RDW_INVALIDATE) invalidate(handle, rect, (flags & RDW_ERASE) != 0);
  if (flags & RDW_VALIDATE) ValidateRect(handle, rect);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(handle);
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND handle) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return FALSE;
  if (!ownedByCallingThread(*window))
    return static_cast<BOOL>(runOnWindowThread(handle, [=] { return LRESULT{UpdateWindow(handle)}; }));
  // The window paints before its children, which draw over its pixels.
  paintNow(handle);
  for (HWND child : childrenOf(handle)) UpdateWindow(child);
  return TRUE;
}

HDC WINAPI BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
  WindowPtr window = checkedWindow(handle);
  if (!window || paint == nullptr) return nullptr;
  if (window->frameDirty) {
    window->frameDirty = false;
    callProcedure(handle, WM_NCPAINT, 1, 0);
  }
  // Drawing stays inside the invalid part, so children elsewhere keep their
  // pixels; called outside WM_PAINT, with nothing invalid, it draws anywhere,
  // as the library's blits expect.
  HDC dc = surfaceDC(handle, true, IsRectEmpty(&window->update) ? nullptr : &window->update);
  *paint = {};
  // The update area is handed over and cleared before WM_ERASEBKGND, so a procedure calling
  // BeginPaint again finds nothing left to paint.
  paint->hdc = dc;
  paint->rcPaint = window->update;
  const bool erase = window->erase;
  SetRectEmpty(&window->update);
  window->erase = false;
  if (erase && dc != nullptr)
    paint->fErase = callProcedure(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL WINAPI EndPaint(HWND handle, const PAINTSTRUCT *paint) {
  if (paint == nullptr || paint->hdc == nullptr) return TRUE;
  winlayer::gdi::releaseSurfaceDC(paint->hdc);
  // Only the painted part is sent to the display.
  presentWindow(handle, &paint->rcPaint);
  return TRUE;
}

HDC WINAPI GetDC(HWND handle) {
  if (handle != nullptr && !checkedWindow(handle)) return nullptr;
  return surfaceDC(handle, true);
}

HDC WINAPI GetWindowDC(HWND handle) {
  if (handle != nullptr && !checkedWindow(handle)) return nullptr;
  return surfaceDC(handle, false);
}

int WINAPI ReleaseDC(HWND handle, HDC dc) {
  if (dc == nullptr) return 0;
  winlayer::gdi::releaseSurfaceDC(dc);
  // With a window given, the whole window is presented, since any part of it may have been drawn.
  if (handle != nullptr) presentWindow(handle, nullptr);
  return 1;
}

namespace winlayer::user32 {
void eraseBackground(HWND handle, HDC dc) { fillWithClassBrush(handle, dc); }
}  // namespace winlayer::user32

DWORD WINAPI GetSysColor(int index) {
  // Indexed by system colour number; there are 25 entries.
  static constexpr std::array<COLORREF, 25> colors = {
      RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
      RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
      RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
      RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
      RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225)};
  // Indices outside 0 to 24 give 0.
  return index >= 0 && index < static_cast<int>(colors.size()) ? colors[index] : 0;
}

HBRUSH WINAPI GetSysColorBrush(int index) {
  // Brushes are made once per index on first use and shared from then on; the mutex guards that
  // creation across threads.
  static std::array<HBRUSH, 25> brushes{};
  static std::mutex mutex;
  if (index < 0 || index >= static_cast<int>(brushes.size())) return nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  if (brushes[index] == nullptr) brushes[index] = CreateSolidBrush(GetSysColor(index));
  return brushes[index];
}
