// Input from the display: queued for the thread that owns the window, then
// turned into the window messages the platform would post there (the
// deepest window under the mouse gets the button, the focused one the key).
#include <winlayer/display.h>

#include <cstdlib>

#include "controls.h"
#include "menu.h"
#include "window.h"

namespace winlayer::user32 {
namespace {

constexpr LRESULT kTransparent = -1;  // HTTRANSPARENT: the point belongs to what lies below

bool topLevelAcceptsInput(HWND top) {
  WindowPtr window = windowOf(top);
  return window && (window->style & WS_VISIBLE) && !(window->style & WS_DISABLED);
}

HWND topLevelAt(POINT onScreen) {
  for (HWND handle : zOrder()) {
    WindowPtr window = windowOf(handle);
    if (window && (window->style & WS_VISIBLE) && PtInRect(&window->rect, onScreen)) return handle;
  }
  return nullptr;
}

HWND activeTopLevel() {
  for (HWND handle : zOrder())
    if (topLevelAcceptsInput(handle)) return handle;
  return nullptr;
}

UINT buttonMessage(desktop::MouseButton button, bool down, bool client) {
  static constexpr UINT kClient[3][2] = {
      {WM_LBUTTONUP, WM_LBUTTONDOWN}, {WM_RBUTTONUP, WM_RBUTTONDOWN}, {WM_MBUTTONUP, WM_MBUTTONDOWN}};
  const UINT message = kClient[static_cast<int>(button)][down ? 1 : 0];
  // The non-client messages sit 0x160 below their client twins.
  return client ? message : message - (WM_LBUTTONDOWN - WM_NCLBUTTONDOWN);
}

WPARAM buttonFlag(desktop::MouseButton button) {
  switch (button) {
    case desktop::MouseButton::Right: return MK_RBUTTON;
    case desktop::MouseButton::Middle: return MK_MBUTTON;
    default: return MK_LBUTTON;
  }
}

// A second press of the same button soon and near enough after the first is a
// double click for windows whose class asks for them. The layer's own
// controls take every press as a press.
struct LastPress {
  HWND window = nullptr;
  desktop::MouseButton button = desktop::MouseButton::Left;
  DWORD time = 0;
  POINT point{};
};

bool isDoubleClick(HWND target, const desktop::InputEvent &event, LastPress &last) {
  const DWORD now = GetTickCount();
  const bool twice = last.window == target && last.button == event.button && now - last.time <= GetDoubleClickTime() &&
                     std::abs(event.point.x - last.point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                     std::abs(event.point.y - last.point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  WindowPtr window = windowOf(target);
  const bool wanted = window && !window->windowClass->system && (window->windowClass->style & CS_DBLCLKS);
  // A double click ends the pair: a third press starts a new one.
  last = twice ? LastPress{} : LastPress{target, event.button, now, event.point};
  return twice && wanted;
}

// Whether a click activates the window: a dropped list, for one, leaves its
// dialog active, or the list would close under the click.
bool takesActivation(HWND top) {
  const LRESULT activation =
      callProcedure(top, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  return activation != MA_NOACTIVATE && activation != MA_NOACTIVATEANDEAT;
}

void routeWheel(const desktop::InputEvent &event, HWND top) {
  if (!topLevelAcceptsInput(top)) return;
  HWND focus = GetFocus();
  HWND target = focus != nullptr && topLevelOf(focus) == top ? focus : top;
  const WPARAM delta = static_cast<WORD>(static_cast<SHORT>(event.wheelDelta));
  PostMessageA(target, WM_MOUSEWHEEL, delta << 16, MAKELPARAM(event.point.x, event.point.y));
}

void routeMouse(const desktop::InputEvent &event, HWND top) {
  SetCursorPos(event.point.x, event.point.y);
  if (!topLevelAcceptsInput(top)) return;  // a modal window's owner takes no clicks
  HWND target = GetCapture();
  if (target == nullptr) {
    POINT inTop = event.point;
    ScreenToClient(top, &inTop);
    HWND child = deepestChildAt(top, inTop);
    target = child != nullptr ? child : top;
  }
  const bool down = event.kind == desktop::InputKind::MouseDown;
  if (down) {
    if (menuTakesClick(target)) return;
    closeDropDownsOutside(target);
    if (takesActivation(top) && activeOfThread() != top) SetActiveWindow(top);
  }
  const LPARAM onScreen = MAKELPARAM(event.point.x, event.point.y);
  RECT client{};
  GetClientRect(target, &client);
  POINT point = event.point;
  ScreenToClient(target, &point);
  const bool inClient = GetCapture() == target || PtInRect(&client, point);
  const WPARAM held = down ? buttonFlag(event.button) : 0;
  if (event.kind == desktop::InputKind::MouseMove) {
    PostMessageA(target, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
  } else if (inClient) {
    static thread_local LastPress lastPress;
    UINT message = buttonMessage(event.button, down, true);
    // WM_xBUTTONDBLCLK follows WM_xBUTTONUP in each button's trio.
    if (down && isDoubleClick(target, event, lastPress)) message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    PostMessageA(target, message, held, MAKELPARAM(point.x, point.y));
  } else {
    const LRESULT hit = callProcedure(target, WM_NCHITTEST, 0, onScreen);
    PostMessageA(target, buttonMessage(event.button, down, false), static_cast<WPARAM>(hit), onScreen);
  }
}

void routeKey(const desktop::InputEvent &event, HWND top) {
  HWND focus = GetFocus();
  HWND target = focus != nullptr && topLevelOf(focus) == top ? focus : top;
  switch (event.kind) {
    case desktop::InputKind::KeyDown:
      PostMessageA(target, WM_KEYDOWN, event.virtualKey, 1 | kKeyFromDisplay | (LPARAM{event.character} << 16));
      break;
    case desktop::InputKind::KeyUp:
      PostMessageA(target, WM_KEYUP, event.virtualKey, static_cast<LPARAM>(0xC0000001u) | kKeyFromDisplay);
      break;
    default: PostMessageA(target, WM_CHAR, event.character, 1); break;
  }
}

}  // namespace

HWND deepestChildAt(HWND window, POINT point) {
  for (HWND child : childrenOf(window)) {
    WindowPtr record = windowOf(child);
    if (!record || !(record->style & WS_VISIBLE) || (record->style & WS_DISABLED)) continue;
    if (!PtInRect(&record->rect, point)) continue;
    POINT onScreen = point;
    ClientToScreen(window, &onScreen);
    if (callProcedure(child, WM_NCHITTEST, 0, MAKELPARAM(onScreen.x, onScreen.y)) == kTransparent) continue;
    POINT inner = point;
    RECT client = clientRectOf(*record);
    inner.x -= record->rect.left + client.left;
    inner.y -= record->rect.top + client.top;
    HWND deeper = deepestChildAt(child, inner);
    return deeper != nullptr ? deeper : child;
  }
  return nullptr;
}

void routeInput(const desktop::InputEvent &event) {
  HWND top = event.window;
  if (!IsWindow(top)) return;  // gone while the event waited
  switch (event.kind) {
    case desktop::InputKind::MouseMove:
    case desktop::InputKind::MouseDown:
    case desktop::InputKind::MouseUp: routeMouse(event, top); break;
    case desktop::InputKind::KeyDown:
    case desktop::InputKind::KeyUp:
    case desktop::InputKind::Character:
      if (topLevelAcceptsInput(top)) routeKey(event, top);
      break;
    case desktop::InputKind::Close:
      if (topLevelAcceptsInput(top)) PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case desktop::InputKind::Activate:
      // A desktop without a window manager gives the focus to each window it
      // shows, a dropped list too: that stays as inactive as under a click.
      if (topLevelAcceptsInput(top) && takesActivation(top)) SetActiveWindow(top);
      break;
    case desktop::InputKind::Wheel: routeWheel(event, top); break;
  }
}

}  // namespace winlayer::user32

namespace winlayer::desktop {

void deliverInput(const InputEvent &event) {
  using namespace winlayer::user32;
  InputEvent routed = event;
  const bool mouse = event.kind == InputKind::MouseMove || event.kind == InputKind::MouseDown ||
                     event.kind == InputKind::MouseUp || event.kind == InputKind::Wheel;
  if (routed.window == nullptr) routed.window = mouse ? topLevelAt(event.point) : activeTopLevel();
  routed.window = topLevelOf(routed.window);  // a child named by the driver stands for its window
  WindowPtr window = windowOf(routed.window);
  if (!window) return;
  queueInput(window->threadId, routed);
}

}  // namespace winlayer::desktop
