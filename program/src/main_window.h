// The main window "MAIN": the program's buttons and menu, dispatched to the
// other windows; it runs until the user quits.
#ifndef VORLIX_MAIN_WINDOW_H
#define VORLIX_MAIN_WINDOW_H

#include <windows.h>

namespace vorlix {

constexpr int kMainPictureBox = 1004;
constexpr int kMainBitmap = 119;
constexpr UINT kVerboseCommand = 40012;

// Shows the start-up box "WELCOME" for a second, then closes it.
void showStartupBox();
// Opens the main window and runs the message loop until the quit message.
void runMainWindow();

}  // namespace vorlix

#endif
