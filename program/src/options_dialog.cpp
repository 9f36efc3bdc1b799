/*
 * Runs the modal options dialog: on opening it centres itself and fills the six number boxes and
 * the check box from programOptions(). Save writes all seven words back through saveOptions, which
 * also hands them to the library. Cancel, Escape and closing the window all leave the stored
 * options untouched.
 */
#include "options_dialog.h"

#include <vrx32.h>

#include "options.h"

namespace vorlix {

namespace {

void show(HWND dialog) {
  const Options &options = programOptions();
  for (int word = 0; word < 6; ++word)
    SetDlgItemInt(dialog, kFirstOptionBox + word, static_cast<UINT>(options.words[word]), TRUE);
  // Any nonzero word 6 shows as checked, but saving stores only 1 or 0.
  CheckDlgButton(dialog, kBypassUrlCheckBox, options.words[6] != 0 ? BST_CHECKED : BST_UNCHECKED);
}

// A box that holds no number gives 0, as GetDlgItemInt reports it.
void save(HWND dialog) {
  Options &options = programOptions();
  for (int word = 0; word < 6; ++word)
    options.words[word] = static_cast<int32_t>(GetDlgItemInt(dialog, kFirstOptionBox + word, nullptr, TRUE));
  options.words[6] = IsDlgButtonChecked(dialog, kBypassUrlCheckBox) == BST_CHECKED ? 1 : 0;
  saveOptions();
}

}  // namespace

INT_PTR CALLBACK OptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      VRXCenterWindow(dialog);
      show(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kOptionsSaveButton:
          save(dialog);
          VRXCloseModalDialog(dialog);
          return TRUE;
        case kOptionsCancelButton:
        // IDCANCEL is the Escape key, which closes the dialog like the Cancel button.
        case IDCANCEL: VRXCloseModalDialog(dialog); return TRUE;
        default: return FALSE;
      }
    case WM_CLOSE: VRXCloseModalDialog(dialog); return TRUE;
    default: return FALSE;
  }
}

}  // namespace vorlix
