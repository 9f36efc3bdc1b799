// Mouse capture: the window that gets the mouse's messages while a button is
// held, wherever the pointer goes. Each thread has its own input, so each has
// its own capture; a destroyed window loses it.
#include "window.h"

namespace winlayer::user32 {
namespace {
thread_local HWND captured = nullptr;
}
}  // namespace winlayer::user32

using winlayer::user32::captured;

HWND WINAPI GetCapture(void) {
  if (captured != nullptr && !IsWindow(captured)) captured = nullptr;
  return captured;
}

HWND WINAPI SetCapture(HWND handle) {
  if (handle != nullptr && !winlayer::user32::checkedWindow(handle)) return nullptr;
  HWND old = GetCapture();
  captured = handle;
  if (old != nullptr && old != handle) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(handle));
  return old;
}

BOOL WINAPI ReleaseCapture(void) {
  HWND old = GetCapture();
  captured = nullptr;
  if (old != nullptr) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}
