// The "Sending process" dialog: SEND, STOP, the engine's logo, the log, the
// warning of the week and the user's address and e-mail.
#ifndef VORLIX_SENDING_DIALOG_H
#define VORLIX_SENDING_DIALOG_H

#include <windows.h>

#include "outside_world.h"
#include "site_form.h"

namespace vorlix {

constexpr int kSendButton = 1067;
constexpr int kStopButton = 1068;
constexpr int kLogoBox = 1085;
constexpr int kLogBox = 1092;
constexpr int kWarningBox = 1131;
constexpr int kEmailBox = 1014;
constexpr int kAddressBox = 1017;
constexpr int kUserNameBox = 1015;

// Opens the dialog modally over `owner` for the form; returns when it closes.
int openSendingDialog(HWND owner, SiteForm *form, const OutsideWorld &world);

}  // namespace vorlix

#endif
