// The library's own main window, described by the exported class record.
#include <vrx32/report.h>
#include <vrx32/system.h>
#include <vrx32/window.h>

#include "Winclass.h"

// Exported class record; VRXInitWin refills it on every call that gets past the instance check.
WNDCLASSEXA VRXwndc;

namespace {
constexpr char module[] = "Windows/Initwin";
// CS_CLASSDC makes all windows of the class share one device context.
constexpr UINT classStyle = CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
constexpr vrx::ClassLoadReports loadReports{module, "VRXInitWin", "VRXInitWin", 41, 44, 50};
constexpr int lineNotRegistered = 57;
constexpr int lineNotCreated = 66;
constexpr int lineDone = 74;
}  // namespace

HWND VRXInitWin(const char *class_name, int x, int y, int width, int height, WNDPROC proc) {
  // Returns null without registering or creating anything when VRXPrevInstance is nonzero.
  if (VRXPrevInstance != 0) return nullptr;
  vrx::fillMainWindowClass(VRXwndc, classStyle, proc, class_name, loadReports);
  // A failed registration or creation is fatal through VRXErrorex rather than returned.
  if (RegisterClassExA(&VRXwndc) == 0)
    VRXErrorex(module, lineNotRegistered, "VRXInitWin", "Can't register DodUR class", static_cast<int>(GetLastError()));
  HWND window =
      CreateWindowExA(0, class_name, class_name, WS_OVERLAPPEDWINDOW, vrx::placement(x), vrx::placement(y),
                      vrx::placement(width), vrx::placement(height), nullptr, nullptr, VRXCurrentInstance, nullptr);
  if (window == nullptr)
    VRXErrorex(module, lineNotCreated, "VRXWinInit", "Can't create DodUR window", static_cast<int>(GetLastError()));
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  BringWindowToTop(window);
  // Published only after the window is shown; the font dialog and the library's message boxes use
  // VRXhWnd as their owner.
  VRXhWnd = window;
  VRXWarningex(module, lineDone, "VRXInitWin", "Basic Window initialation ok", static_cast<int>(GetLastError()));
  return window;
}
