/*
 * Loads the icon resource and sets it as the window's small and large icon.
 */
#include "program_icon.h"

#include <vrx32.h>

namespace vorlix {

void setProgramIcon(HWND window) {
  HICON icon = LoadIconA(VRXCurrentInstance, "VORLIXLOGO");
  SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

}  // namespace vorlix
