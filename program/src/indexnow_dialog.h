// The dialog "INDEXNOW" of the Options menu: switches the IndexNow step on
// or off, edits its endpoint, key, key location and URL list, shows the key
// file and writes it into a folder the user chooses, to be put on the site.
#ifndef VORLIX_INDEXNOW_DIALOG_H
#define VORLIX_INDEXNOW_DIALOG_H

#include <windows.h>

#include "site_form.h"

namespace vorlix {

constexpr UINT kIndexNowCommand = 40040;
constexpr int kIndexNowEnabledBox = 1300;
constexpr int kIndexNowEndpointBox = 1301;
constexpr int kIndexNowKeyBox = 1302;
constexpr int kIndexNowNewKeyButton = 1303;
constexpr int kIndexNowKeyLocationBox = 1304;
constexpr int kIndexNowUrlsBox = 1305;
constexpr int kIndexNowKeyFileText = 1306;
constexpr int kIndexNowWriteKeyButton = 1307;
constexpr int kIndexNowSaveButton = 1067;
constexpr int kIndexNowCancelButton = 1068;

// Opens the dialog; the form's address is the default URL list it shows.
void openIndexNowDialog(HWND owner, const SiteForm &form);

}  // namespace vorlix

#endif
