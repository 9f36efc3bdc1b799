/*
 * Appends text to the session log, shows the whole log in the control and scrolls it to the
 * bottom.
 */
#include <windows.h>

#include "program_exports.h"
#include "session_log.h"

LRESULT VRXDrawEdit(int control, const char *text, HWND window) {
  vorlix::appendLog(text);
  SetDlgItemTextA(window, control, vorlix::logBuffer());
  const LRESULT lines = SendDlgItemMessageA(window, control, EM_GETLINECOUNT, 0, 0);
  return SendDlgItemMessageA(window, control, EM_LINESCROLL, 0, lines);
}
