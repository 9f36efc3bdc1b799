// Registering the common controls' classes: once per process, as global
// classes so that every module's dialogs find them.
#include <commctrl.h>

#include <mutex>

#include "comctl.h"

namespace {

void registerClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    description.lpfnWndProc = winlayer::comctl::ProgressProcedure;
    description.cbWndExtra = sizeof(void *);
    description.lpszClassName = PROGRESS_CLASSA;
    RegisterClassExA(&description);
  });
}

}  // namespace

void WINAPI InitCommonControls(void) { registerClasses(); }

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX *controls) {
  if (controls == nullptr || controls->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  registerClasses();
  return TRUE;
}
