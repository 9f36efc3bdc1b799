// The About box "ABOUT1": the program's picture and its credits.
#ifndef VORLIX_ABOUT_BOX_H
#define VORLIX_ABOUT_BOX_H

#include <windows.h>

namespace vorlix {

constexpr int kAboutPictureBox = 1192;
constexpr int kAboutBitmap = 127;

INT_PTR CALLBACK AboutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vorlix

#endif
