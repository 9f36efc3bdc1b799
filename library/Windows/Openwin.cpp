// A main window of the host's own class record, and its closing.
#include <vrx32/report.h>
#include <vrx32/system.h>
#include <vrx32/window.h>

#include "Winclass.h"

namespace {
constexpr char module[] = "Windows/Openwin";
constexpr vrx::ClassLoadReports loadReports{module, "VRXOpenWin", "VRXInitWin", 42, 45, 51};
constexpr int lineNotRegistered = 58;
constexpr int lineNotCreated = 67;
constexpr int lineOpened = 73;
constexpr int lineClosed = 88;
}  // namespace

// Like VRXInitWin, but fills the caller's record with the style from VRXGetInternalWindowStyle and
// creates the window with VRXGInstance and WS_CLIPSIBLINGS; it returns null when VRXPrevInstance
// is nonzero, and a failed registration or creation is fatal.
HWND VRXOpenWin(WNDCLASSEXA *wc, const char *class_name, int x, int y, int width, int height, WNDPROC proc) {
  if (VRXPrevInstance != 0) return nullptr;
  vrx::fillMainWindowClass(*wc, VRXGetInternalWindowStyle(), proc, class_name, loadReports);
  if (RegisterClassExA(wc) == 0)
    VRXErrorex(module, lineNotRegistered, "VRXOpenWin", "Can't register DodUR class", static_cast<int>(GetLastError()));
  HWND window = CreateWindowExA(0, class_name, class_name, WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, vrx::placement(x),
                                vrx::placement(y), vrx::placement(width), vrx::placement(height), nullptr, nullptr,
                                VRXGInstance, nullptr);
  if (window == nullptr)
    VRXErrorex(module, lineNotCreated, "VRXOpenWin", "Can't create DodUR window", static_cast<int>(GetLastError()));
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  VRXWarningex(module, lineOpened, "VRXOpenWin", "Open Window ok", static_cast<int>(GetLastError()));
  BringWindowToTop(window);
  // Set last, after showing the window and the success report.
  VRXhWnd = window;
  return window;
}

// Expects the record passed to VRXOpenWin so that the class names match; the window is destroyed
// before its class is unregistered, and VRXhWnd still names the destroyed window afterwards.
void VRXCloseWin(WNDCLASSEXA *wc, HWND hwnd) {
  DestroyWindow(hwnd);
  UnregisterClassA(wc->lpszClassName, VRXGInstance);
  VRXWarningex(module, lineClosed, "VRXCloseWin", "Closing Window ok", static_cast<int>(GetLastError()));
}
