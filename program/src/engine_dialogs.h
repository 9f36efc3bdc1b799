// The fifteen engine dialogs, opened by the engine-choice dialog's "Verify
// Info" buttons: each edits the engine's address and, for five directories,
// their categories, countries and options, in the site record in place. The
// snapshot file lets CANCEL undo what the dialog changed.
#ifndef VORLIX_ENGINE_DIALOGS_H
#define VORLIX_ENGINE_DIALOGS_H

#include <windows.h>

#include "site_form.h"

namespace vorlix {

// Controls every engine dialog has.
constexpr int kEngineAddressBox = 1069;
constexpr int kEngineOkButton = 1067;
constexpr int kEngineCancelButton = 1068;

// The dialog that the engine-choice button `buttonId` opens, run modally on
// the program's record; the dialog's end value, or -1 when it could not be
// shown or the button opens none.
INT_PTR openEngineDialog(HWND owner, int buttonId);
// The same on a given record.
INT_PTR openEngineDialog(HWND owner, int buttonId, SiteForm &form);

// The template that the engine-choice button opens, or null.
const char *engineDialogTemplate(int buttonId);

}  // namespace vorlix

#endif
