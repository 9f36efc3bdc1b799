// A captioned child window of a class that the host describes by a function
// handing back its window procedure.
#include <vrx32/report.h>
#include <vrx32/system.h>
#include <vrx32/window.h>

#include "Winclass.h"

namespace {
constexpr char module[] = "Windows/Openwinchild";
constexpr UINT classStyle = CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
constexpr DWORD windowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION;
constexpr int lineNotRegistered = 48;
constexpr int lineNotCreated = 57;
constexpr int lineDone = 64;
}  // namespace

HWND VRXOpenWinChild(WNDCLASSEXA *wc, const char *class_name, int x, int y, int width, int height,
                     VRXWNDPROCSOURCE get_proc, HWND parent) {
  // Any nonzero VRXPrevInstance makes this return null before the class record is touched, so no
  // class is registered and no window is made.
  if (VRXPrevInstance != 0) return nullptr;
  *wc = WNDCLASSEXA{};
  wc->cbSize = sizeof *wc;
  wc->style = classStyle;
  // get_proc is called once, here; whatever it returns becomes the window procedure of every
  // window of this class.
  wc->lpfnWndProc = get_proc();
  wc->hInstance = VRXGInstance;
  wc->hIcon = nullptr;
  wc->hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc->hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc->lpszMenuName = nullptr;
  wc->lpszClassName = class_name;
  wc->hIconSm = static_cast<HICON>(LoadImageA(VRXGInstance, "VRXICON", IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  // A failed registration is reported with the platform's last error code.
  if (RegisterClassExA(wc) == 0)
    VRXErrorex(module, lineNotRegistered, "VRXOpenChildWindow", "Can't register DodUR class",
               static_cast<int>(GetLastError()));
  // The class name is also the caption text that WS_CAPTION shows, and each coordinate and size
  // passes through vrx::placement first.
  HWND window = CreateWindowExA(0, class_name, class_name, windowStyle, vrx::placement(x), vrx::placement(y),
                                vrx::placement(width), vrx::placement(height), parent, nullptr, VRXGInstance, nullptr);
  if (window == nullptr)
    VRXErrorex(module, lineNotCreated, "VRXOpenChildWindow", "Can't create DodUR window",
               static_cast<int>(GetLastError()));
  ShowWindow(window, SW_SHOW);
  // The window is already visible from its style; UpdateWindow sends a paint at once, then
  // BringWindowToTop raises it above its siblings.
  UpdateWindow(window);
  BringWindowToTop(window);
  // The completion notice goes through the warning channel, carrying whatever last error code is
  // set at this point.
  VRXWarningex(module, lineDone, "VRXOpenWinChild", "Child Window initialation ok", static_cast<int>(GetLastError()));
  return window;
}
