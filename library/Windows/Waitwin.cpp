// The message loop and the centring that every dialog does when it opens.
#include <vrx32/system.h>
#include <vrx32/window.h>

int VRXWaitWin(void) {
  // GetMessage gives -1 on failure; stopping there avoids spinning forever.
  while (GetMessageA(&VRXmsg, nullptr, 0, 0) > 0) {
    TranslateMessage(&VRXmsg);
    DispatchMessageA(&VRXmsg);
  }
  return 0;
}

int VRXCenterWindow(HWND hwnd) {
  RECT window{};
  GetWindowRect(hwnd, &window);
  RECT workArea{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  int areaWidth = workArea.right - workArea.left;
  int areaHeight = workArea.bottom - workArea.top;
  if (areaWidth == 0 && areaHeight == 0) {
    areaWidth = GetSystemMetrics(SM_CXSCREEN);
    areaHeight = GetSystemMetrics(SM_CYSCREEN);
  }
  const int x = areaWidth / 2 - (window.right - window.left) / 2;
  const int y = areaHeight / 2 - (window.bottom - window.top) / 2;
  return SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
