// The fifteen engine dialogs, opened by the "Verify Info" buttons of the
// engine-choice dialog.
#ifndef VORLIX_ENGINE_DIALOGS_H
#define VORLIX_ENGINE_DIALOGS_H

#include <windows.h>

namespace vorlix {

// Opens the dialog of the engine whose "Verify Info" button is `buttonId`,
// modal over `owner`; what the dialog was ended with, or -1 for a button
// that belongs to no engine.
INT_PTR openEngineDialog(HWND owner, int buttonId);

}  // namespace vorlix

#endif
