// The general-information dialog "GENERAL": the common part of the site
// record, with the three pairs of yes/no boxes that must differ.
#ifndef VORLIX_GENERAL_DIALOG_H
#define VORLIX_GENERAL_DIALOG_H

#include <windows.h>

namespace vorlix {

constexpr int kGeneralOkButton = 1067;

INT_PTR CALLBACK GeneralProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vorlix

#endif
