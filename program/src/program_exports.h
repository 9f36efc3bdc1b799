// The functions the program exports under their own names.
#ifndef VORLIX_PROGRAM_EXPORTS_H
#define VORLIX_PROGRAM_EXPORTS_H

#include <windows.h>

#define VORLIX_EXPORT extern "C" __attribute__((visibility("default")))

// Appends a log text and shows the whole log in the control, scrolled to its
// end; the result of the scroll request.
VORLIX_EXPORT LRESULT VRXDrawEdit(int control, const char *text, HWND window);
// Draws bitmap resource `bitmap` of the program into the control: mode 1
// unscaled from the top-left corner, mode 2 stretched over the whole control;
// the result of the copy, or 0 (another mode, or no such bitmap).
VORLIX_EXPORT int VRXFitBitmapInto(HWND window, int control, int bitmap, int mode);

#endif
