// What the agent does at the screen: clicks, typing, keys, reading texts and
// snapshots, each carried out on the window's own thread as real input is.
#include <winlayer/agent.h>
#include <winlayer/screen.h>

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "agent_notes.h"
#include "controls.h"
#include "dialog.h"
#include "menu.h"
#include "window.h"

namespace winlayer::agent {
namespace {

using namespace winlayer::user32;

std::mutex handlerMutex;
// Set by setDialogHandler and called by dialogShown; the mutex guards only its replacement.
std::function<void(HWND)> dialogHandler;

// Delivers one key as the keyboard would: the dialog manager sees it first.
void deliverKey(WPARAM key, char character) {
  HWND focus = GetFocus();
  // An open menu gets the key first, even when nothing has focus.
  if (menuTakesKey(focus, key, character)) return;
  if (focus == nullptr) return;
  // The key is marked down for the whole delivery and released before WM_KEYUP is sent.
  setKeyDown(key, true);
  HWND top = topLevelOf(focus);
  // The dialog manager of the top-level window may use the key itself, for example to move focus
  // or press a button; only keys it does not use reach the focused control.
  const bool used = dialogStateOf(top) != nullptr && dialogKeyDown(top, focus, key);
  if (!used && IsWindow(focus)) {
    if (key != 0) callProcedure(focus, WM_KEYDOWN, key, 1);
    // WM_KEYDOWN may destroy the control, so it is checked again before WM_CHAR.
    if (character != 0 && IsWindow(focus)) callProcedure(focus, WM_CHAR, static_cast<unsigned char>(character), 1);
  }
  setKeyDown(key, false);
  // WM_KEYUP goes to whatever holds focus now, which the key may have changed; 0xC0000001 sets a
  // repeat count of 1 with the previous-state and transition bits set.
  if (key != 0 && GetFocus() != nullptr) callProcedure(GetFocus(), WM_KEYUP, key, 0xC0000001);
}

// Letters and digits map to their uppercase code, so 'a' gives 'A'; any other character gives 0
// and is delivered only as WM_CHAR.
WPARAM keyOf(char c) {
  switch (c) {
    case '\n':
    case '\r': return VK_RETURN;
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    case '\x1b': return VK_ESCAPE;
    case ' ': return VK_SPACE;
    default:
      if (std::isalnum(static_cast<unsigned char>(c)))
        return static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(c)));
      return 0;
  }
}

char characterOf(char c) {
  switch (c) {
    case '\n':
    // Newline is delivered as a carriage return, the character the Return key produces.
    case '\r': return '\r';
    case '\t':
    case '\x1b': return 0;  // the dialog manager takes them; edit boxes ignore them anyway
    default: return c;
  }
}

// A click puts the pointer where it happens, as a person's hand would.
void movePointer(HWND window, int x, int y) {
  POINT onScreen{x, y};
  ClientToScreen(window, &onScreen);
  SetCursorPos(onScreen.x, onScreen.y);
}

bool clickOnThread(HWND control) {
  // Disabled or hidden controls refuse the click, and the agent's call reports false.
  if (!IsWindowEnabled(control) || !IsWindowVisible(control)) return false;
  if (menuTakesClick(control)) return true;
  // Drop-down lists opened elsewhere are closed first, as a click outside them would.
  closeDropDownsOutside(control);
  RECT client;
  GetClientRect(control, &client);
  // The click lands at the centre of the client area; for an 80x20 client that is (40,10).
  const LPARAM point = MAKELPARAM(client.right / 2, client.bottom / 2);
  movePointer(control, client.right / 2, client.bottom / 2);
  noteClickBefore(control);
  callProcedure(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
  // The press may destroy the control, so the release is sent only if it still exists.
  if (IsWindow(control)) callProcedure(control, WM_LBUTTONUP, 0, point);
  noteClickAfter(control);
  noteChoice(control);
  return true;
}

// A press on a control's frame, such as its scroll bars: hit-tested and
// delivered as the platform does, released where it was pressed.
bool clickFrame(HWND control, POINT screen) {
  const LPARAM onScreen = MAKELPARAM(screen.x, screen.y);
  // The hit-test result becomes the wParam of the non-client press, so the control reacts to the
  // part that was hit.
  const LRESULT hit = callProcedure(control, WM_NCHITTEST, 0, onScreen);
  SetCursorPos(screen.x, screen.y);
  callProcedure(control, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), onScreen);
  POINT client = screen;
  ScreenToClient(control, &client);
  // The release is in client coordinates, which are negative or beyond the client size for a point
  // on the frame.
  if (IsWindow(control)) callProcedure(control, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
  return true;
}

bool insideClientArea(HWND control, POINT screen) {
  RECT client{};
  GetClientRect(control, &client);
  ScreenToClient(control, &screen);
  return PtInRect(&client, screen) != FALSE;
}

}  // namespace

void setDialogHandler(std::function<void(HWND)> handler) {
  std::lock_guard<std::mutex> lock(handlerMutex);
  dialogHandler = std::move(handler);
}

// The handler is copied under the lock and called outside it, so it may show further dialogs or
// replace itself without deadlock.
void dialogShown(HWND dialog) {
  std::function<void(HWND)> handler;
  {
    std::lock_guard<std::mutex> lock(handlerMutex);
    handler = dialogHandler;
  }
  if (handler) handler(dialog);
}

bool click(HWND control) {
  // The click runs on the control's own thread; its result is nonzero only if the click was
  // delivered.
  return runOnWindowThread(control, [control]() -> LRESULT { return clickOnThread(control); }) != 0;
}

bool clickAt(HWND window, int x, int y) {
  return runOnWindowThread(window, [window, x, y]() -> LRESULT {
           if (HWND captured = GetCapture()) {  // the mouse belongs to it, wherever the click is
             POINT point{x, y};
             ClientToScreen(window, &point);
             SetCursorPos(point.x, point.y);
             ScreenToClient(captured, &point);
             callProcedure(captured, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
             if (IsWindow(captured)) callProcedure(captured, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
             return TRUE;
           }
           // The deepest child under the client point takes the click; null means the point lies
           // on the window itself.
           HWND target = deepestChildAt(window, {x, y});
           if (menuTakesClick(target != nullptr ? target : window)) return TRUE;
           if (target == nullptr) {
             closeDropDownsOutside(window);
             const LPARAM point = MAKELPARAM(x, y);
             movePointer(window, x, y);
             callProcedure(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
             if (IsWindow(window)) callProcedure(window, WM_LBUTTONUP, 0, point);
             return TRUE;
           }
           POINT screen{x, y};
           ClientToScreen(window, &screen);
           // A point on the child but outside its client area, such as on a scroll bar, is handled
           // as a frame press.
           if (!insideClientArea(target, screen)) {
             closeDropDownsOutside(target);
             return clickFrame(target, screen);
           }
           return clickOnThread(target);
         }) != 0;
}

// from and to are relative to the window's rectangle on screen, not to its client area.
bool drag(HWND window, POINT from, POINT to) {
  return runOnWindowThread(window, [window, from, to]() -> LRESULT {
           const RECT rect = windowRectOnScreen(window);
           const POINT start{rect.left + from.x, rect.top + from.y}, end{rect.left + to.x, rect.top + to.y};
           // The moves and the release wait in the queue for whatever the press starts.
           constexpr int kSteps = 4;
           for (int step = 1; step <= kSteps; ++step) {
             // For a drag from (0,0) to (40,20), the posted points are moves at (10,5), (20,10)
             // and (30,15), then the release at (40,20).
             const POINT at{start.x + (end.x - start.x) * step / kSteps, start.y + (end.y - start.y) * step / kSteps};
             SetCursorPos(at.x, at.y);
             POINT client = at;
             ScreenToClient(window, &client);
             const LPARAM point = MAKELPARAM(client.x, client.y);
             PostMessageA(window, step < kSteps ? WM_MOUSEMOVE : WM_LBUTTONUP, step < kSteps ? MK_LBUTTON : 0, point);
           }
           // The pointer goes back to the start, because the press is sent after the moves were
           // posted.
           SetCursorPos(start.x, start.y);
           const LPARAM onScreen = MAKELPARAM(start.x, start.y);
           const LRESULT hit = callProcedure(window, WM_NCHITTEST, 0, onScreen);
           // A hit on the frame, such as the caption or a border, gives a non-client press;
           // anything else gives a client press.
           if (hit != HTNOWHERE && hit != HTCLIENT) {
             callProcedure(window, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), onScreen);
           } else {
             POINT client = start;
             ScreenToClient(window, &client);
             callProcedure(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
           }
           return TRUE;
         }) != 0;
}

bool type(HWND control, const std::string &text) {
  // Without a control the keys go to whatever has focus, and that window's thread runs the typing.
  HWND anchor = control != nullptr ? control : GetFocus();
  if (anchor == nullptr) return false;
  return runOnWindowThread(anchor, [control, text]() -> LRESULT {
           if (control != nullptr) {
             if (!IsWindowEnabled(control)) return FALSE;
             // Focus is moved through the dialog code of the control's top-level window before any
             // key is sent.
             if (GetFocus() != control) focusDialogControl(topLevelOf(control), control);
           }
           noteTyping(control != nullptr ? control : GetFocus(), text);
           // Each character is delivered as its own key press.
           for (char c : text) deliverKey(keyOf(c), characterOf(c));
           noteChoice(control != nullptr ? control : GetFocus());
           return TRUE;
         }) != 0;
}

bool pressKey(HWND window, int virtualKey) {
  return runOnWindowThread(window, [virtualKey]() -> LRESULT {
           deliverKey(static_cast<WPARAM>(virtualKey), 0);
           return TRUE;
         }) != 0;
}

// The held key, for example Shift, is only marked down around the press; it sends no messages of
// its own.
bool pressKeyWith(HWND window, int heldKey, int virtualKey) {
  return runOnWindowThread(window, [heldKey, virtualKey]() -> LRESULT {
           setKeyDown(static_cast<WPARAM>(heldKey), true);
           deliverKey(static_cast<WPARAM>(virtualKey), 0);
           setKeyDown(static_cast<WPARAM>(heldKey), false);
           return TRUE;
         }) != 0;
}

bool close(HWND window) {
  return runOnWindowThread(window, [window]() -> LRESULT {
           // The close goes through WM_SYSCOMMAND, as the title bar's close button does, so the
           // window procedure can still refuse it.
           callProcedure(window, WM_SYSCOMMAND, SC_CLOSE, 0);
           return TRUE;
         }) != 0;
}

// The text is read on the caller's thread, not through runOnWindowThread.
std::string text(HWND window) {
  const int length = GetWindowTextLengthA(window);
  // One extra byte holds the terminator; the result is cut to the count actually copied, and a
  // failed read gives an empty string.
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, buffer.data(), length + 1);
  buffer.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return buffer;
}

// Only visible top-level windows whose title matches exactly count; the first one in the order of
// topLevelWindows wins.
HWND findWindow(const std::string &title) {
  for (HWND top : topLevelWindows()) {
    WindowPtr window = windowOf(top);
    if (window && (window->style & WS_VISIBLE) && loadText(*window) == title) return top;
  }
  return nullptr;
}

bool saveSnapshot(HWND window, const std::string &path) {
  return runOnWindowThread(window, [window, path]() -> LRESULT {
           HWND top = topLevelOf(window);
           // Pending painting is done first, so the surface of the top-level window shows the
           // current state.
           UpdateWindow(top);
           WindowPtr record = windowOf(top);
           if (!record || record->surface == nullptr) return FALSE;
           RECT area = windowRectOnScreen(window);
           RECT origin = windowRectOnScreen(top);
           // The window's screen rectangle is turned into surface coordinates; for example a child
           // at (110,220) in a top-level window at (100,200) gives (10,20).
           OffsetRect(&area, -origin.left, -origin.top);
           return gdi::savePng(record->surface, &area, path.c_str());
         }) != 0;
}

// Saves a closing top-level window into WINLAYER_SNAPSHOTS, named by a
// running number and its title.
void windowClosing(HWND window) {
  const char *folder = std::getenv("WINLAYER_SNAPSHOTS");
  // No snapshot is taken when the folder is unset or empty, or when the window is hidden.
  if (folder == nullptr || *folder == '\0' || !IsWindowVisible(window)) return;
  static std::mutex counterMutex;
  // The number is shared by all threads, so each snapshot gets its own.
  static int counter = 0;
  int number;
  {
    std::lock_guard<std::mutex> lock(counterMutex);
    number = ++counter;
  }
  std::string name = text(window);
  for (char &c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04d-", number);
  saveSnapshot(window, std::string(folder) + "/" + prefix + (name.empty() ? "window" : name) + ".png");
}

}  // namespace winlayer::agent

void WinLayerAgentQueueMessageBoxAnswer(int answer) { winlayer::agent::queueMessageBoxAnswer(answer); }
int WinLayerAgentClick(HWND control) { return winlayer::agent::click(control); }
int WinLayerAgentClickAt(HWND window, int x, int y) { return winlayer::agent::clickAt(window, x, y); }
int WinLayerAgentType(HWND control, const char *text) {
  // A null text is refused without running anything.
  return text != nullptr && winlayer::agent::type(control, text);
}
int WinLayerAgentPressKey(HWND window, int virtualKey) { return winlayer::agent::pressKey(window, virtualKey); }
int WinLayerAgentClose(HWND window) { return winlayer::agent::close(window); }
// Returns the full length even when the copy is cut short; for example "Hello" with size 4 fills
// "Hel" and returns 5, and a null buffer or a size of 0 or less only gives the length.
int WinLayerAgentGetText(HWND window, char *buffer, int size) {
  const std::string shown = winlayer::agent::text(window);
  if (buffer != nullptr && size > 0) {
    const size_t copied = std::min(shown.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, shown.data(), copied);
    buffer[copied] = '\0';
  }
  return static_cast<int>(shown.size());
}
HWND WinLayerAgentFindWindow(const char *title) {
  return title != nullptr ? winlayer::agent::findWindow(title) : nullptr;
}
int WinLayerAgentSaveSnapshot(HWND window, const char *path) {
  return path != nullptr && winlayer::agent::saveSnapshot(window, path);
}
void WinLayerAgentSetScreen(int width, int height, int bitsPerPixel) {
  winlayer::screen::configure(width, height, bitsPerPixel);
}
