// The common controls' window procedures, registered by InitCommonControls.
#ifndef WINLAYER_COMCTL32_COMCTL_H
#define WINLAYER_COMCTL32_COMCTL_H

#include <windows.h>

namespace winlayer::comctl {

LRESULT CALLBACK ProgressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace winlayer::comctl

#endif
