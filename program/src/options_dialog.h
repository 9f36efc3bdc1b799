// The options dialog "OPTIONS": the six internet time-outs and retries and
// the URL-check switch, saved into vorlix.cfg.
#ifndef VORLIX_OPTIONS_DIALOG_H
#define VORLIX_OPTIONS_DIALOG_H

#include <windows.h>

namespace vorlix {

constexpr int kFirstOptionBox = 1130;  // words 0 to 5 in 1130 to 1135
constexpr int kBypassUrlCheckBox = 1259;
constexpr int kOptionsSaveButton = 1067;
constexpr int kOptionsCancelButton = 1068;

INT_PTR CALLBACK OptionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vorlix

#endif
