// The diagnostic console: a modeless dialog of the library's own resources
// that shows the report log and the texts of the last errors.
#include <commctrl.h>
#include <vrx32/dialog.h>
#include <vrx32/report.h>
#include <vrx32/system.h>

#include "Console.h"
#include "Consolelog.h"

// Open flag shared with the report and error-text code: 1 while the console is open, 0 otherwise,
// so a second open or close does nothing and reports skip the log while it is 0.
int VRXConsole = 0;

namespace {

constexpr char consoleName[] = "CONSOLE";
constexpr char banner[] = "Lumivox Library's Debugging Dialog V 2.1\r\nOK.\r\n\r\n";
constexpr int initialLogSize = 32000;
constexpr int smallestLogSize = 1000;  // sizes must exceed it
constexpr int logField = 1002;
constexpr int windowsErrorField = 1004;
constexpr int directDrawErrorField = 1008;
constexpr int internetErrorField = 1009;

vrx::ConsoleLog consoleLog;
// The size used at each open; VRXConsoleChangeBufSize updates it, so a size set while open carries
// over to the next open.
int consoleSize = initialLogSize;
// Set from WM_INITDIALOG rather than from the creation call's return, so it is valid during
// creation; VRXConsoleClose clears it before destroying the window.
HWND consoleWindow = nullptr;
WNDCLASSEXA consoleClass;
HINSTANCE consoleClassInstance = nullptr;

BOOL moveToCorner(HWND window) { return SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }

// The error is taken once: looking up one text may change the last error
// before the next field would read it.
void showLastErrors(HWND dialog) {
  const int error = static_cast<int>(GetLastError());
  SetDlgItemTextA(dialog, windowsErrorField, VRXConsoleGetWindowsErrorString(error));
  SetDlgItemTextA(dialog, internetErrorField, VRXConsoleGetInternetErrorString(error));
  SetDlgItemTextA(dialog, directDrawErrorField, VRXConsoleGetDDErrorString(error));
}

void showLog(HWND dialog) {
  if (consoleLog.length() == 0) return;
  SetDlgItemTextA(dialog, logField, consoleLog.text());
  // Scrolling by the whole line count brings the newest report into view.
  const LRESULT lines = SendDlgItemMessageA(dialog, logField, EM_GETLINECOUNT, 0, 0);
  SendDlgItemMessageA(dialog, logField, EM_LINESCROLL, 0, lines);
}

INT_PTR CALLBACK consoleDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      moveToCorner(dialog);
      consoleWindow = dialog;
      // Runs inside CreateDialogIndirectParamA, after VRXConsoleOpen has opened the log, so the
      // banner replaces whatever the log held.
      consoleLog.reset(banner);
      return 0;
    case WM_PAINT:
      showLastErrors(dialog);
      showLog(dialog);
      return 0;  // the dialog's own painting follows
    case WM_CLOSE:
    // Both messages close the console; when DestroyWindow inside VRXConsoleClose sends WM_DESTROY,
    // VRXConsole is already 0 and this nested call returns at once.
    case WM_DESTROY: VRXConsoleClose(); return 1;
  }
  return 0;
}

void registerConsoleClass() {
  consoleClass = WNDCLASSEXA{};
  consoleClass.cbSize = sizeof consoleClass;
  consoleClass.style = VRXGetInternalDialogStyle();
  consoleClass.lpfnWndProc = reinterpret_cast<WNDPROC>(consoleDialogProc);
  consoleClass.cbClsExtra = 0;
  consoleClass.cbWndExtra = DLGWINDOWEXTRA;
  consoleClass.hInstance = VRXCurrentInstance;
  consoleClass.hIcon = nullptr;
  consoleClass.hCursor = LoadCursorA(VRXGetInternalCursorInstance(), VRXGetInternalCursor());
  consoleClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(VRXGetInternalStockObject()));
  consoleClass.lpszMenuName = nullptr;
  consoleClass.lpszClassName = consoleName;
  consoleClass.hIconSm = static_cast<HICON>(
      LoadImageA(VRXGetInternalIconInstance(), VRXGetInternalIconName(), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  consoleClassInstance = VRXCurrentInstance;
  RegisterClassExA(&consoleClass);
}

}  // namespace

void vrx::consoleAppend(const char *report) { consoleLog.append(report); }

void VRXConsoleOpen(void) {
  if (VRXConsole != 0) return;
  registerConsoleClass();
  InitCommonControls();
  auto *dialogTemplate = static_cast<LPCDLGTEMPLATEA>(VRXFindDialogTemplate(VRXDLLInstance, consoleName));
  // Must come before the dialog is created: WM_INITDIALOG resets the log, and reset does nothing
  // on a log that is not yet open.
  consoleLog.open(static_cast<size_t>(consoleSize));
  CreateDialogIndirectParamA(VRXDLLInstance, dialogTemplate, nullptr, consoleDialogProc, 0);
  VRXConsole = 1;
}

void VRXConsoleClose(void) {
  if (VRXConsole != 1) return;
  // Destroying the window comes back here through the dialog procedure.
  VRXConsole = 0;
  HWND window = consoleWindow;
  consoleWindow = nullptr;
  // The window may already be gone when this call came from WM_DESTROY, or null if creation
  // failed, so IsWindow limits DestroyWindow to a live window.
  if (window != nullptr && IsWindow(window)) DestroyWindow(window);
  UnregisterClassA(consoleName, consoleClassInstance);
  consoleLog.close();
}

int VRXConsoleUpdate(void) {
  // UpdateWindow sends WM_PAINT at once, so the dialog procedure refreshes the error fields and
  // the log before this returns.
  InvalidateRect(consoleWindow, nullptr, TRUE);
  return UpdateWindow(consoleWindow);
}

int VRXConsoleMove(void) { return moveToCorner(consoleWindow); }

void VRXConsoleChangeBufSize(int size) {
  // Ignored while closed and for sizes up to 1000: 1000 is refused, 1001 is taken, and the log
  // keeps its newest text that fits, cut at a report start.
  if (VRXConsole != 1 || size <= smallestLogSize) return;
  consoleSize = size;
  consoleLog.resize(static_cast<size_t>(size));
}
