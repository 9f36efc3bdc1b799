// Class records of the library's main windows, filled from the class settings.
#ifndef VRX32_WINDOWS_WINCLASS_H
#define VRX32_WINDOWS_WINCLASS_H

#include <windows.h>

namespace vrx {

// Where the warnings of a failed icon, cursor or small-icon load go.
struct ClassLoadReports {
  const char *module;
  const char *label;
  const char *smallIconLabel;
  int iconLine;
  int cursorLine;
  int smallIconLine;
};

// Fills `record` for a main window of `className` with the internal icon,
// cursor and background; a resource that does not load is reported and left empty.
void fillMainWindowClass(WNDCLASSEXA &record, UINT style, WNDPROC proc, const char *className,
                         const ClassLoadReports &reports);

// A position or size above 0 is used as given; otherwise the platform chooses.
inline int placement(int value) { return value > 0 ? value : CW_USEDEFAULT; }

}  // namespace vrx

#endif
