/*
 * Runs the About dialog. On opening it takes the program icon and is centred. It redraws the
 * bitmap into its picture box on paint and on each move, size, activation or show. Any command or
 * close ends the modal dialog.
 */
#include "about_box.h"

#include <vrx32.h>

#include "program_exports.h"
#include "paint_default.h"
#include "program_icon.h"

namespace vorlix {

INT_PTR CALLBACK AboutProcedure(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      setProgramIcon(dialog);
      VRXCenterWindow(dialog);
      return TRUE;
    case WM_PAINT:
      // The dialog's own painting erases the picture box's area: draw after it.
      paintDefault(dialog);
      VRXFitBitmapInto(dialog, kAboutPictureBox, kAboutBitmap, 2);
      return TRUE;
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    // The bitmap is refitted, and FALSE still leaves each of these messages to the default dialog
    // handling.
    case WM_SHOWWINDOW: VRXFitBitmapInto(dialog, kAboutPictureBox, kAboutBitmap, 2); return FALSE;
    case WM_COMMAND:
    case WM_CLOSE: VRXCloseModalDialog(dialog); return TRUE;
    default: return FALSE;
  }
}

}  // namespace vorlix
