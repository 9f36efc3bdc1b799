// The program's icon "VORLIXLOGO", shown in the title bars of its windows.
#ifndef VORLIX_PROGRAM_ICON_H
#define VORLIX_PROGRAM_ICON_H

#include <windows.h>

namespace vorlix {

// Sets the program icon as the window's small and large icon.
void setProgramIcon(HWND window);

}  // namespace vorlix

#endif
