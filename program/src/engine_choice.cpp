/*
 * Runs the engine-choice dialog over the shared site form, where each engine's check box mirrors
 * its send flag. OK copies the boxes into the flags, then closes. CANCEL closes without copying,
 * but any preset already applied to the form stays. The invert button reads the boxes first, so it
 * inverts what the user sees. Any other id goes to the presets, then to the engine dialogs.
 */
#include "engine_choice.h"

#include <vrx32.h>

#include "engine_dialogs.h"
#include "engines.h"
#include "program_icon.h"
#include "startup.h"

namespace vorlix {

namespace {

void showFlags(HWND dialog, const SiteForm &form) {
  for (const Engine &engine : kEngines)
    CheckDlgButton(dialog, engine.checkBox, flag(form, engine.sendFlag) != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void readFlags(HWND dialog, SiteForm &form) {
  for (const Engine &engine : kEngines)
    setFlag(form, engine.sendFlag, IsDlgButtonChecked(dialog, engine.checkBox) == BST_CHECKED ? 1 : 0);
}

}  // namespace

INT_PTR CALLBACK EngineChoiceProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  SiteForm &form = *siteForm();
  switch (message) {
    case WM_INITDIALOG:
      VRXCenterWindow(dialog);
      showFlags(dialog, form);
      setProgramIcon(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == kEngineChoiceOkButton) {
        readFlags(dialog, form);
        VRXCloseModalDialog(dialog);
      } else if (id == IDCANCEL) {
        VRXCloseModalDialog(dialog);
      } else if (id == kInvertButton) {
        readFlags(dialog, form);
        applyEnginePreset(form, id, dialog);
        showFlags(dialog, form);
      } else if (applyEnginePreset(form, id, dialog)) {
        showFlags(dialog, form);
      } else {
        // An id that opens no engine dialog (-1) is reported as not handled.
        return openEngineDialog(dialog, id) != -1 ? TRUE : FALSE;
      }
      return TRUE;
    }
    case WM_CLOSE: VRXCloseModalDialog(dialog); return TRUE;
    default: return FALSE;
  }
}

}  // namespace vorlix
