// The window manager's records: classes, windows and the tree they form.
// A window is touched by the thread that owns it; other threads reach it
// through SendMessage. The tree and the handle table are guarded by one lock
// that is never held while a window procedure runs.
#ifndef WINLAYER_USER32_WINDOW_H
#define WINLAYER_USER32_WINDOW_H

#include <windows.h>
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
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // top-level windows only
  std::vector<HWND> children;  // first created first: the dialog tab order
  DWORD style = 0;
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
  std::shared_ptr<void> control;  // state of a built-in control
  std::shared_ptr<void> scrollBars;  // the window's own scroll bars, once used
};

using WindowPtr = std::shared_ptr<Window>;

std::recursive_mutex &treeMutex();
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
RECT clientRectOf(const Window &window);        // client area in window coordinates
POINT clientOriginOnScreen(HWND handle);
RECT windowRectOnScreen(HWND handle);
POINT offsetInTopLevel(HWND handle);  // the window's top-left corner in its top-level window

// Messages to window procedures (the caller holds no lock).
LRESULT callProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// Painting.
void invalidate(HWND handle, const RECT *rect, bool erase, bool children);
void invalidateFrame(HWND handle);
// The first window of the calling thread that waits for WM_PAINT, or null.
HWND windowNeedingPaint(HWND filter);
void paintNow(HWND handle);  // paints the window and its children if they need it
void drawNonClient(HWND handle);
void eraseBackground(HWND handle, HDC dc);  // with the class brush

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
// Serves what other threads sent to the calling thread.
void serveSentMessagesNow();
// Gives the calling thread its queue (a thread that makes windows needs one).
void ensureThreadQueue();
// The keyboard state behind GetKeyState.
void setKeyDown(WPARAM key, bool down);

}  // namespace winlayer::user32

namespace winlayer::agent {
// Saves a top-level window that is about to close when snapshots are asked for.
void windowClosing(HWND window);
}

#endif
