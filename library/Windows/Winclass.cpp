/*
 * Fills a window-class record for a main window. The record is first reset to zero so any field
 * not set stays empty. The icon, cursor, background brush and small icon come from the library's
 * internal resource getters. When the icon, cursor or small icon fails to load, that member stays
 * null and VRXWarningex reports it with GetLastError and the line and label taken from `reports`.
 */
#include "Winclass.h"

#include <vrx32/report.h>
#include <vrx32/system.h>

void vrx::fillMainWindowClass(WNDCLASSEXA &record, UINT style, WNDPROC proc, const char *className,
                              const ClassLoadReports &reports) {
  // The value-initialised record zeroes every field, including padding and any member not assigned
  // below.
  record = WNDCLASSEXA{};
  // The platform's Ex class calls need cbSize to match the structure.
  record.cbSize = sizeof record;
  record.style = style;
  record.lpfnWndProc = proc;
  record.cbClsExtra = 0;
  record.cbWndExtra = 0;
  record.hInstance = VRXCurrentInstance;
  record.hIcon = LoadIconA(VRXGetInternalIconInstance(), VRXGetInternalIconName());
  if (record.hIcon == nullptr)
    VRXWarningex(reports.module, reports.iconLine, reports.label, "Load Icon Failed", static_cast<int>(GetLastError()));
  record.hCursor = LoadCursorA(VRXGetInternalCursorInstance(), VRXGetInternalCursor());
  if (record.hCursor == nullptr)
    VRXWarningex(reports.module, reports.cursorLine, reports.label, "Load Cursor Failed",
                 static_cast<int>(GetLastError()));
  record.hbrBackground = static_cast<HBRUSH>(GetStockObject(VRXGetInternalStockObject()));
  record.lpszMenuName = nullptr;
  record.lpszClassName = className;
  // The small icon is read from the same resource as the large one, at 32 by 32 pixels.
  record.hIconSm = static_cast<HICON>(
      LoadImageA(VRXGetInternalIconInstance(), VRXGetInternalIconName(), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  if (record.hIconSm == nullptr)
    VRXWarningex(reports.module, reports.smallIconLine, reports.smallIconLabel, "Load Image Failed",
                 static_cast<int>(GetLastError()));
}
