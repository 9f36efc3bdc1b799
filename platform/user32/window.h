// The window manager's records: classes, windows and the tree they form.
//
// Threads. A window's state is changed only on the thread that owns it. A
// call made on another thread's window (enable, show, move, text,
// invalidate, the owner disabling of a modal loop) is carried to the owner
// with runOnWindowThread, as the platform carries it by a message sent to
// that thread, and the caller waits for it there. The tree, the handle table
// and the text are changed under one lock (treeMutex), which other threads
// take to read them; the style is atomic, so any thread may test it. The
// lock is never held while a window procedure runs or a thread is waited
// for. Painting runs on the owning thread, so what it reads holds still.
#ifndef WINLAYER_USER32_WINDOW_H
#define WINLAYER_USER32_WINDOW_H

#include <windows.h>
#include <winlayer/display.h>
#include <winlayer/surface.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace winlayer::user32 {

struct WindowClass {
  std::string name;
  HINSTANCE instance = nullptr;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  ATOM atom = 0;
  bool system = false;  // built-in controls and the dialog class
  int windows = 0;      // live windows of the class
};

struct DialogState;

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  DWORD threadId = 0;
  HWND parent = nullptr;       // children only
  HWND owner = nullptr;        // top-level windows only
  std::vector<HWND> children;  // first created first: the dialog tab order
  std::atomic<DWORD> style{0};
  DWORD exStyle = 0;
  RECT rect{};  // window rectangle: parent client coordinates, or screen for top-level
  std::string text;
  WNDPROC procedure = nullptr;
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;  // child id, or the menu of a top-level window
  LONG_PTR userData = 0;
  std::vector<uint8_t> extra;
  std::atomic<bool> destroyed{false};
  bool destroying = false;
  // Painting: the invalid part of the client area, in client coordinates.
  RECT update{};
  bool erase = false;
  bool frameDirty = false;
  gdi::Surface *surface = nullptr;  // top-level windows own one
  HICON icons[2] = {nullptr, nullptr};
  std::unique_ptr<DialogState> dialog;
  std::shared_ptr<void> control;     // state of a built-in control
  std::shared_ptr<void> scrollBars;  // the window's own scroll bars, once used
};

using WindowPtr = std::shared_ptr<Window>;

std::recursive_mutex &treeMutex();
// The text under the lock: the owner changes it, any thread may read it.
void storeText(Window &window, const char *text);
std::string loadText(const Window &window);
WindowPtr windowOf(HWND handle);  // null for unknown or destroyed handles
// Like windowOf, and sets ERROR_INVALID_WINDOW_HANDLE when there is none.
WindowPtr checkedWindow(HWND handle);
std::vector<HWND> topLevelWindows();
std::vector<HWND> childrenOf(HWND handle);
HWND topLevelOf(HWND handle);

// Classes.
std::shared_ptr<WindowClass> findClass(LPCSTR name, HINSTANCE instance);
void registerSystemClasses();
void noteClassUse(const std::shared_ptr<WindowClass> &windowClass, int delta);

// Non-client geometry and coordinates.
RECT nonClientInsets(DWORD style, DWORD exStyle);
RECT clientRectOf(const Window &window);  // client area in window coordinates
POINT clientOriginOnScreen(HWND handle);
RECT windowRectOnScreen(HWND handle);
POINT offsetInTopLevel(HWND handle);  // the window's top-left corner in its top-level window

// Messages to window procedures (the caller holds no lock).
LRESULT callProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// Painting.
// Marks part of the client area (all of it when `rect` is null) invalid, with
// the children it covers and the later siblings that overlap it.
void invalidate(HWND handle, const RECT *rect, bool erase);
void invalidateFrame(HWND handle);
// The first window of the calling thread that waits for WM_PAINT, or null.
HWND windowNeedingPaint(HWND filter);
void paintNow(HWND handle);  // paints the window and its children if they need it
void drawNonClient(HWND handle);
void eraseBackground(HWND handle, HDC dc);  // with the class brush

// Stacking of top-level windows (children keep their creation order).
std::vector<HWND> zOrder();     // top first
void enterZOrder(HWND handle);  // a new top-level window: on top of its band
void leaveZOrder(HWND handle);
// SetWindowPos's insertAfter: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST,
// HWND_NOTOPMOST or the window to go below. False for an unusable one.
bool restack(HWND handle, HWND insertAfter);
// Makes invalid what a window left bare at its old place (parent client
// coordinates for a child, screen for a top-level window): the part of the
// parent and siblings, or of the top-level windows below it.
void uncover(HWND handle, const RECT &oldPlace);
// Makes invalid the part of a top-level window inside a screen rectangle.
void exposeTopLevel(Window &window, const RECT &onScreen);

// The deepest visible, enabled child under a point of `window`'s client
// area, skipping transparent ones (plain statics, group boxes); null when none.
HWND deepestChildAt(HWND window, POINT clientPoint);
// Hands what a window shows to the display: its client part `clientPart`
// (client coordinates), or the whole window when that is null.
void presentWindow(HWND handle, const RECT *clientPart);

// Focus and activation (per thread).
HWND focusOfThread();
HWND activeOfThread();
void setActiveOfThread(HWND window);
void setFocusOfThread(HWND window);
void forgetWindowInFocus(HWND handle);

// Queues.
void wakeThread(DWORD threadId);
void dropMessagesFor(HWND handle);  // completes waiting senders with 0, drops timers
bool ownedByCallingThread(const Window &window);
// Frees the windows of a thread that has ended.
void discardWindowsOfThread(DWORD threadId);
// The next message of the calling thread, waiting for one (modal loops).
bool fetchMessageForModal(MSG *message);
// Runs `task` on the window's thread (at once when that is the caller) and
// returns its result; 0 when the window is or becomes destroyed.
LRESULT runOnWindowThread(HWND handle, const std::function<LRESULT()> &task);
// Runs `task` on the window's thread the next time that thread looks at its
// messages, without waiting for it; nothing runs when the window is gone.
void postToWindowThread(HWND handle, std::function<void()> task);
// Serves what other threads sent to the calling thread.
void serveSentMessagesNow();
// Gives the calling thread its queue (a thread that makes windows needs one).
void ensureThreadQueue();
// Input of the display: queued for the thread that owns the window (from
// any thread), turned into messages by that thread when it next looks at
// its queue.
bool queueInput(DWORD threadId, const desktop::InputEvent &event);
void routeInput(const desktop::InputEvent &event);
// Key messages from the display carry the character the keyboard layout
// gave in their scan-code bits (16-23) and this mark, so TranslateMessage
// neither guesses nor doubles it.
constexpr LPARAM kKeyFromDisplay = LPARAM{1} << 25;
// The keyboard state behind GetKeyState.
void setKeyDown(WPARAM key, bool down);

}  // namespace winlayer::user32

namespace winlayer::agent {
// Saves a top-level window that is about to close when snapshots are asked for.
void windowClosing(HWND window);
}  // namespace winlayer::agent

#endif
