// What a window holds: its text, its window longs and extra bytes, whether
// it is enabled, and the focus and activation of its thread.
#include <cstring>

#include "window.h"

using namespace winlayer::user32;

namespace {

// Extra window bytes are read and written like the platform: any aligned
// offset that leaves room for the value.
template <typename T>
bool extraAt(Window &window, int index, T **slot) {
  // For example, with 8 extra bytes and a 4-byte LONG, indices 0 to 4 pass, while 5 and any
  // negative index fail.
  if (index < 0 || static_cast<size_t>(index) + sizeof(T) > window.extra.size()) {
    SetLastError(1413);  // ERROR_INVALID_INDEX
    return false;
  }
  *slot = reinterpret_cast<T *>(window.extra.data() + index);
  return true;
}

}  // namespace

BOOL WINAPI SetWindowTextA(HWND handle, LPCSTR text) {
  if (!checkedWindow(handle)) return FALSE;
  // A null text is sent as an empty string; success comes from WM_SETTEXT's return value.
  return SendMessageA(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : "")) != 0;
}

int WINAPI GetWindowTextA(HWND handle, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // The buffer is emptied first, so an invalid handle still leaves an empty string.
  buffer[0] = '\0';
  if (!checkedWindow(handle)) return 0;
  return static_cast<int>(
      SendMessageA(handle, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND handle) {
  if (!checkedWindow(handle)) return 0;
  return static_cast<int>(SendMessageA(handle, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND handle, int index) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    // For a child this is its parent; otherwise it is the owner.
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->parent != nullptr ? window->parent : window->owner);
    // Going through LONG sign-extends a style with its top bit set.
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    case GWLP_USERDATA: return window->userData;
    case GWLP_ID: return window->id;
    default: {
      LONG_PTR *slot;
      return extraAt(*window, index, &slot) ? *slot : 0;
    }
  }
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return 0;
  // The old value is read before the change. For a bad extra-byte index, both this read and the
  // write below fail and 0 is returned.
  LONG_PTR old = GetWindowLongPtrA(handle, index);
  switch (index) {
    case GWLP_WNDPROC: window->procedure = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); break;
    // Only the owner is written here; a child's parent stays as it was.
    case GWLP_HWNDPARENT: window->owner = reinterpret_cast<HWND>(value); break;
    // The style is stored alone, with no repaint or message.
    case GWL_STYLE: window->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: window->exStyle = static_cast<DWORD>(value); break;
    case GWLP_USERDATA: window->userData = value; break;
    case GWLP_ID: window->id = value; break;
    default: {
      LONG_PTR *slot;
      if (!extraAt(*window, index, &slot)) return 0;
      *slot = value;
    }
  }
  return old;
}

// The value is read through the pointer-sized path, so an extra-byte index must leave room for a
// LONG_PTR.
LONG WINAPI GetWindowLongA(HWND handle, int index) { return static_cast<LONG>(GetWindowLongPtrA(handle, index)); }

LONG WINAPI SetWindowLongA(HWND handle, int index, LONG value) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return 0;
  // A non-negative index writes only 4 bytes, so the neighbouring extra bytes stay unchanged.
  if (index >= 0) {  // 32-bit slots of the extra bytes
    LONG *slot;
    if (!extraAt(*window, index, &slot)) return 0;
    LONG old = *slot;
    *slot = value;
    return old;
  }
  return static_cast<LONG>(SetWindowLongPtrA(handle, index, value));
}

BOOL WINAPI EnableWindow(HWND handle, BOOL enable) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return FALSE;
  if (!ownedByCallingThread(*window))
    return static_cast<BOOL>(runOnWindowThread(handle, [=] { return LRESULT{EnableWindow(handle, enable)}; }));
  const BOOL wasDisabled = (window->style & WS_DISABLED) != 0;
  // A control looks different when disabled; a top-level window does not,
  // so a message box over its owner leaves the owner's pixels alone.
  const bool redraw = window->parent != nullptr;
  if (enable && wasDisabled) {
    window->style &= ~WS_DISABLED;
    callProcedure(handle, WM_ENABLE, TRUE, 0);
    if (redraw) invalidate(handle, nullptr, true);
  } else if (!enable && !wasDisabled) {
    window->style |= WS_DISABLED;
    // Focus is taken from the window or any of its descendants before WM_ENABLE goes out.
    if (focusOfThread() == handle || IsChild(handle, focusOfThread())) SetFocus(nullptr);
    callProcedure(handle, WM_ENABLE, FALSE, 0);
    if (redraw) invalidate(handle, nullptr, true);
  }
  // The return value is the previous disabled state, not success.
  return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND handle) {
  WindowPtr window = checkedWindow(handle);
  return window && !(window->style & WS_DISABLED);
}

HWND WINAPI SetFocus(HWND handle) {
  HWND old = focusOfThread();
  if (handle != nullptr) {
    WindowPtr window = checkedWindow(handle);
    if (!window) return nullptr;
    if (!ownedByCallingThread(*window)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    // A disabled window cannot take focus; nothing changes and null is returned.
    if (window->style & WS_DISABLED) return nullptr;
    HWND top = topLevelOf(handle);
    // The top-level window is activated first, which also brings it to the top.
    if (activeOfThread() != top) SetActiveWindow(top);
  }
  if (old == handle) return old;
  // The new focus is stored before the messages, so handlers already see it.
  setFocusOfThread(handle);
  if (old != nullptr && IsWindow(old)) callProcedure(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
  // WM_SETFOCUS is skipped if the WM_KILLFOCUS handler moved focus elsewhere. A null handle clears
  // focus with only WM_KILLFOCUS.
  if (handle != nullptr && focusOfThread() == handle)
    callProcedure(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND WINAPI GetFocus(void) { return focusOfThread(); }

HWND WINAPI GetActiveWindow(void) { return activeOfThread(); }

HWND WINAPI SetActiveWindow(HWND handle) {
  HWND old = activeOfThread();
  if (handle != nullptr) {
    WindowPtr window = checkedWindow(handle);
    if (!window) return nullptr;
    // Activation belongs to the window's own thread, as on the platform.
    if (!ownedByCallingThread(*window)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    // A child is activated through its top-level window.
    handle = topLevelOf(handle);
  }
  // Restacking happens even when the window is already active.
  if (handle != nullptr) restack(handle, HWND_TOP);  // activation brings to top
  if (old == handle) return old;
  setActiveOfThread(handle);
  if (old != nullptr && IsWindow(old)) {
    // The old window is deactivated before the new one is activated.
    callProcedure(old, WM_NCACTIVATE, FALSE, 0);
    callProcedure(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(handle));
  }
  if (handle != nullptr) {
    callProcedure(handle, WM_NCACTIVATE, TRUE, 0);
    callProcedure(handle, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  }
  return old;
}

// Foreground here is simply the calling thread's active window.
HWND WINAPI GetForegroundWindow(void) { return activeOfThread(); }

BOOL WINAPI SetForegroundWindow(HWND handle) {
  WindowPtr window = checkedWindow(handle);
  if (!window) return FALSE;
  if (!ownedByCallingThread(*window))
    return static_cast<BOOL>(runOnWindowThread(handle, [=] { return LRESULT{SetForegroundWindow(handle)}; }));
  SetActiveWindow(handle);
  // Returns TRUE whatever SetActiveWindow did.
  return TRUE;
}
