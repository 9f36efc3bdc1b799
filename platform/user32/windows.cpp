// Windows: creation and destruction with their messages, the handle table
// and the parent-child tree.
#include <winlayer/agent.h>
#include <strings.h>

#include <algorithm>
#include <unordered_map>

#include "caption_icon.h"
#include "dialog.h"
#include "window.h"
#include "winlayer/display.h"
#include "winlayer/screen.h"

namespace winlayer::user32 {
namespace {

// The records outlive static destruction: a detached thread that ends while
// the process exits still unlinks its windows from them.
std::unordered_map<HWND, WindowPtr> &table() {
  static auto &all = *new std::unordered_map<HWND, WindowPtr>;
  return all;
}
// Top-level windows, popups included, in creation order. FindWindowA searches in this order, while
// GetWindow uses the separate stacking order from zOrder().
std::vector<HWND> &topLevels() {
  static auto &all = *new std::vector<HWND>;
  return all;
}
// Handles are taken from here under treeMutex and only ever increase, in steps of 4. The desktop
// window draws from the same counter.
uintptr_t nextHandle = 0x10010;
// Counts top-level windows placed by CW_USEDEFAULT. The n-th one goes to 26 * (n % 8), so the
// third is at (52, 52) and the ninth is back at (0, 0).
int cascade = 0;

// Removes the handle from its parent's children, or from the top-level list, and from the handle
// table. A parent that is already gone leaves only the table entry to remove. SetParent relies on
// this and puts the table entry back.
void unlink(const Window &window) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  if (window.parent != nullptr) {
    if (WindowPtr parent = windowOf(window.parent)) {
      auto &siblings = parent->children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
    }
  } else {
    auto &all = topLevels();
    all.erase(std::remove(all.begin(), all.end(), window.handle), all.end());
  }
  table().erase(window.handle);
}

// A top-level window leaves the stacking order and the display with its surface.
void releaseSurface(Window &window) {
  // Only top-level windows have a surface. Clearing the pointer makes a second call do nothing.
  if (window.surface == nullptr) return;
  leaveZOrder(window.handle);
  desktop::display().destroyWindow(window.handle);
  gdi::destroySurface(window.surface);
  window.surface = nullptr;
}

// Depth-first and parent first. childrenOf returns a copy, so a procedure that changes the
// children does not disturb the loop.
void sendDestroy(HWND handle) {
  callProcedure(handle, WM_DESTROY, 0, 0);
  for (HWND child : childrenOf(handle)) sendDestroy(child);
}

// Children are freed first, so WM_NCDESTROY runs bottom-up. The window is still in the table
// during WM_NCDESTROY and during the dialog record, so its text is available to both.
void freeWindow(HWND handle) {
  for (HWND child : childrenOf(handle)) freeWindow(child);
  WindowPtr window = windowOf(handle);
  if (!window) return;
  callProcedure(handle, WM_NCDESTROY, 0, 0);
  window->destroyed = true;
  // This is the "Dialog [...] closed by ..." line of the transcript. It is skipped for quiet
  // dialogs.
  if (window->dialog && !window->dialog->quiet)
    winlayer::agent::record({"Dialog", window->text, "closed", window->dialog->endedHow});
  forgetWindowInFocus(handle);
  dropMessagesFor(handle);
  unlink(*window);
  noteClassUse(window->windowClass, -1);
  releaseSurface(*window);
  // Other WindowPtr holders may keep the record alive, but the control's state is released here.
  window->control.reset();
}

}  // namespace

std::recursive_mutex &treeMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

void storeText(Window &window, const char *text) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  window.text = text;
}

std::string loadText(const Window &window) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  return window.text;
}

// Only table membership counts, so a handle that unlink has removed gives null.
WindowPtr windowOf(HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  auto found = table().find(handle);
  return found == table().end() ? nullptr : found->second;
}

WindowPtr checkedWindow(HWND handle) {
  WindowPtr window = windowOf(handle);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

std::vector<HWND> topLevelWindows() {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  return topLevels();
}

// Returns a copy, so callers can walk the children without holding the lock while procedures run.
std::vector<HWND> childrenOf(HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  WindowPtr window = windowOf(handle);
  return window ? window->children : std::vector<HWND>();
}

// Climbs parent links until a window with no parent. For example, a button's top-level window is
// its parent's parent, and a top-level window is its own. An unknown handle gives null.
HWND topLevelOf(HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  for (WindowPtr window = windowOf(handle); window; window = windowOf(window->parent))
    if (window->parent == nullptr) return window->handle;
  return nullptr;
}

bool ownedByCallingThread(const Window &window) { return window.threadId == GetCurrentThreadId(); }

// Handles are collected under the lock and released outside it. Unlike freeWindow, this sends no
// messages and does not touch focus or queues.
void discardWindowsOfThread(DWORD threadId) {
  std::vector<WindowPtr> gone;
  {
    std::lock_guard<std::recursive_mutex> lock(treeMutex());
    for (auto &entry : table())
      if (entry.second->threadId == threadId) gone.push_back(entry.second);
  }
  // The thread cannot run window procedures any more: the windows just go.
  for (auto &window : gone) {
    window->destroyed = true;
    unlink(*window);
    noteClassUse(window->windowClass, -1);
    releaseSurface(*window);
  }
}

// Looks the handle up on every call, so a window destroyed by an earlier message gets nothing and
// the caller gets 0.
LRESULT callProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr window = windowOf(handle);
  if (!window || window->procedure == nullptr) return 0;
  return window->procedure(handle, message, wParam, lParam);
}

}  // namespace winlayer::user32

using namespace winlayer::user32;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param) {
  // Classes are looked up by name together with the instance.
  auto windowClass = findClass(className, instance);
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  WindowPtr parent;
  // With the desktop's handle as parent the window is top-level, so adding WS_CHILD fails just
  // below with 1406.
  if (parentHandle == GetDesktopWindow()) parentHandle = HWND_DESKTOP;  // a window on the desktop is top-level
  if (parentHandle != nullptr && parentHandle != HWND_DESKTOP) {
    parent = checkedWindow(parentHandle);
    if (!parent) return nullptr;
  }
  const bool child = (style & WS_CHILD) != 0;
  if (child && !parent) {
    SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
    return nullptr;
  }
  ensureThreadQueue();
  auto window = std::make_shared<Window>();
  window->windowClass = windowClass;
  window->threadId = GetCurrentThreadId();
  // WS_VISIBLE is held back so that creation runs hidden. The ShowWindow call at the end sets it,
  // with WM_SHOWWINDOW.
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->procedure = windowClass->procedure;
  window->instance = instance;
  // An integer-resource name gives empty text.
  window->text = windowName != nullptr && !IS_INTRESOURCE(windowName) ? windowName : "";
  // Zeroed bytes, windowExtra of them, which window longs are read and written within.
  window->extra.assign(static_cast<size_t>(windowClass->windowExtra), 0);
  if (child) {
    window->parent = parentHandle;
    window->id = reinterpret_cast<LONG_PTR>(menu);
  } else {
    // The owner is always the top-level ancestor of the given parent. A popup created under a
    // button is therefore owned by the button's top-level window.
    window->owner = parent ? topLevelOf(parentHandle) : nullptr;
    // Without a menu of its own a top-level window takes its class's.
    if (menu == nullptr && !windowClass->menuName.empty())
      menu = LoadMenuA(windowClass->instance, windowClass->menuName.c_str());
    window->id = reinterpret_cast<LONG_PTR>(menu);
  }

  // CW_USEDEFAULT: top-level windows cascade and take three quarters of the screen.
  const auto screen = winlayer::screen::current();
  if (x == CW_USEDEFAULT) {
    if (child) {
      x = y = 0;
    } else {
      x = y = 26 * (cascade++ % 8);
    }
  }
  // Only the width is checked for CW_USEDEFAULT, and the height follows it. On a 1024x768 screen
  // this gives 768x576.
  if (width == CW_USEDEFAULT) {
    if (child) {
      width = height = 0;
    } else {
      width = screen.width * 3 / 4;
      height = screen.height * 3 / 4;
    }
  }
  // A negative size becomes an empty rectangle at (x, y).
  window->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};

  {
    // The handle and the window's place in the tree appear under one lock, so no thread finds the
    // handle without its links.
    std::lock_guard<std::recursive_mutex> lock(treeMutex());
    window->handle = reinterpret_cast<HWND>(nextHandle);
    nextHandle += 4;
    table()[window->handle] = window;
    // Only a WS_CHILD window joins its parent's children. Any other window, including a popup
    // given a parent, becomes top-level.
    if (parent && child)
      parent->children.push_back(window->handle);
    else
      topLevels().push_back(window->handle);
  }
  // Keeps the class's count of live windows. freeWindow and discardWindowsOfThread take it back
  // down.
  noteClassUse(windowClass, 1);
  if (!child) {
    // At least 1x1, so a window of zero size still gets a surface.
    window->surface = winlayer::gdi::createSurface(std::max(width, 1), std::max(height, 1));
    enterZOrder(window->handle);
    winlayer::desktop::display().createWindow(window->handle, window->rect);
    announceDesktopIcon(window->handle);
  }

  HWND handle = window->handle;
  // Fields in CREATESTRUCTA order: create parameter, instance, menu, parent, cy, cx, y, x, style,
  // name, class and extended style.
  CREATESTRUCTA create{param,      instance,  menu,   parentHandle, height, width, y, x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  LPARAM createParam = reinterpret_cast<LPARAM>(&create);
  // A zero from WM_NCCREATE cancels creation. DefWindowProcA does not return zero here.
  if (!callProcedure(handle, WM_NCCREATE, 0, createParam)) {
    DestroyWindow(handle);
    return nullptr;
  }
  RECT calc = window->rect;
  callProcedure(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
  // A result of -1 from WM_CREATE cancels creation.
  if (callProcedure(handle, WM_CREATE, 0, createParam) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // The procedure may have destroyed the window during its own creation messages.
  if (!IsWindow(handle)) return nullptr;
  RECT client = clientRectOf(*window);
  // WM_SIZE carries the client size, and WM_MOVE carries the client origin in parent coordinates.
  // For a borderless child at 5,5 of size 50x20, they carry 50x20 and 5,5.
  callProcedure(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  POINT origin{window->rect.left + client.left, window->rect.top + client.top};
  callProcedure(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  // wParam carries WM_CREATE in its low word and the child's id in its high word.
  if (child && !(exStyle & WS_EX_NOPARENTNOTIFY))
    callProcedure(parentHandle, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, window->id), reinterpret_cast<LPARAM>(handle));
  // The parent's procedure may have destroyed the child.
  if (!IsWindow(handle)) return nullptr;
  // The window is shown last, after WM_PARENTNOTIFY, which gives the order the tree test expects.
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

BOOL WINAPI DestroyWindow(HWND handle) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return FALSE;
  // Only the owning thread may destroy a window. Other threads get ERROR_ACCESS_DENIED.
  if (!ownedByCallingThread(*window)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A call made again while destruction is under way, for example from WM_DESTROY, returns TRUE
  // without starting over.
  if (window->destroying) return TRUE;
  window->destroying = true;
  // Owned pop-ups go first, as on the platform.
  for (HWND other : topLevelWindows()) {
    WindowPtr owned = windowOf(other);
    if (owned && owned->owner == handle && !owned->destroying) DestroyWindow(other);
  }
  // Only top-level windows are reported to the agent as closing.
  if (window->parent == nullptr) winlayer::agent::windowClosing(handle);
  // The old place is made invalid, so whatever lay under the window repaints.
  if (window->style & WS_VISIBLE) {  // hidden without WM_SHOWWINDOW, as the platform does
    window->style &= ~WS_VISIBLE;
    uncover(handle, window->rect);
  }
  if (window->parent != nullptr && !(window->exStyle & WS_EX_NOPARENTNOTIFY))
    callProcedure(window->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, window->id),
                  reinterpret_cast<LPARAM>(handle));
  // The owner of a closing active window becomes active as activation does,
  // with WM_ACTIVATE, so a dialog under a message box gets its focus back.
  const bool wasActive = activeOfThread() == handle;
  // Activation is cleared before the messages, so no window being destroyed is left active. The
  // owner is activated only after the whole tree is freed.
  if (wasActive) setActiveOfThread(nullptr);
  // WM_DESTROY goes top-down first, and then freeing sends WM_NCDESTROY bottom-up.
  sendDestroy(handle);
  freeWindow(handle);
  if (wasActive && window->owner != nullptr && IsWindow(window->owner)) SetActiveWindow(window->owner);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND handle) { return windowOf(handle) != nullptr; }

// Climbs parent links up to the top-level window. A popup has no parent link, so it is never a
// child of anything.
BOOL WINAPI IsChild(HWND parent, HWND handle) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  for (WindowPtr window = windowOf(handle); window && window->parent != nullptr; window = windowOf(window->parent))
    if (window->parent == parent) return TRUE;
  return FALSE;
}

// The result depends on the style. A WS_CHILD window gives its parent, a WS_POPUP window its
// owner, and an overlapped owned window null.
HWND WINAPI GetParent(HWND handle) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return nullptr;
  if (window->style & WS_CHILD) return window->parent;
  return (window->style & WS_POPUP) ? window->owner : nullptr;
}

// unlink also removes the table entry, so it is put back. The previous parent is returned, which
// is null for a top-level window.
HWND WINAPI SetParent(HWND handle, HWND newParent) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return nullptr;
  WindowPtr parent = newParent != nullptr ? checkedWindow(newParent) : nullptr;
  if (newParent != nullptr && !parent) return nullptr;
  HWND old = window->parent;
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  unlink(*window);
  table()[handle] = window;
  window->parent = newParent;
  if (parent)
    parent->children.push_back(handle);
  else
    topLevels().push_back(handle);
  return old;
}

// For a child, siblings are its parent's children in creation order. For a top-level window, they
// are the stacking order, top first. An unknown relation sets ERROR_INVALID_PARAMETER.
HWND WINAPI GetWindow(HWND handle, UINT relation) {
  std::lock_guard<std::recursive_mutex> lock(treeMutex());
  WindowPtr window = checkedWindow(handle);
  if (!window) return nullptr;
  if (relation == GW_OWNER) return window->owner;
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  std::vector<HWND> siblings = window->parent != nullptr ? childrenOf(window->parent) : zOrder();
  auto at = std::find(siblings.begin(), siblings.end(), handle);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front();
    case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back();
    case GW_HWNDNEXT: return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
    // `at == siblings.end()` means the window is not in the list at all, which also gives null.
    case GW_HWNDPREV: return at == siblings.begin() || at == siblings.end() ? nullptr : *(at - 1);
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

// The desktop: a window of its own that covers the screen. No thread owns it
// (what is sent to it returns 0, and nobody destroys it), and it is not among
// the top-level windows, which stand on it.
HWND WINAPI GetDesktopWindow(void) {
  // Built on first use, with a handle from the shared counter. It has thread id 0, is not on the
  // top-level list, and cannot be destroyed because DestroyWindow requires the owning thread.
  static const HWND desktop = [] {
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = "#32769";
    windowClass->procedure = DefWindowProcA;
    windowClass->system = true;
    auto window = std::make_shared<Window>();
    window->windowClass = windowClass;
    window->procedure = DefWindowProcA;
    window->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    std::lock_guard<std::recursive_mutex> lock(treeMutex());
    window->handle = reinterpret_cast<HWND>(nextHandle);
    nextHandle += 4;
    table()[window->handle] = window;
    return window->handle;
  }();
  // The rectangle is refreshed on every call, so it follows the current screen settings.
  if (WindowPtr window = windowOf(desktop)) {
    const winlayer::screen::Settings screen = winlayer::screen::current();
    std::lock_guard<std::recursive_mutex> lock(treeMutex());
    window->rect = {0, 0, screen.width, screen.height};
  }
  return desktop;
}

DWORD WINAPI GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return 0;
  // Every window belongs to the calling process.
  if (processId != nullptr) *processId = GetCurrentProcessId();
  return window->threadId;
}

// Returns the first top-level window in creation order that matches. A null argument matches
// anything, and so does a class given as an atom. Class names are compared without case, while the
// title must match exactly.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
  for (HWND handle : topLevelWindows()) {
    WindowPtr window = windowOf(handle);
    if (!window) continue;
    if (className != nullptr && !IS_INTRESOURCE(className) &&
        strcasecmp(window->windowClass->name.c_str(), className) != 0)
      continue;
    if (windowName != nullptr && loadText(*window) != windowName) continue;
    return handle;
  }
  return nullptr;
}
