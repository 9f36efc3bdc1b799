// A dialog's own painting, done before the dialog draws a picture over it.
#ifndef VORLIX_PAINT_DEFAULT_H
#define VORLIX_PAINT_DEFAULT_H

#include <windows.h>

namespace vorlix {

inline void paintDefault(HWND dialog) {
  PAINTSTRUCT paint;
  BeginPaint(dialog, &paint);
  EndPaint(dialog, &paint);
}

}  // namespace vorlix

#endif
