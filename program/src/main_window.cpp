/*
 * Runs the program's main window, a modeless dialog, and dispatches its buttons and menu items.
 * runMainWindow opens it and waits in VRXWaitWin. MainProcedure refits the picture on paint and
 * size changes, sets the Verbose check mark as the menu opens, and passes WM_COMMAND ids to
 * command, which opens the other dialogs on the shared site form. Quitting closes the window and
 * posts WM_QUIT; showStartupBox shows a separate welcome box for one second.
 */
#include "main_window.h"

#include <vrx32.h>

#include <string>

#include "about_box.h"
#include "engine_choice.h"
#include "general_dialog.h"
#include "indexnow_dialog.h"
#include "info_viewer.h"
#include "options_dialog.h"
#include "outside_world.h"
#include "plugins.h"
#include "program_dir.h"
#include "program_exports.h"
#include "paint_default.h"
#include "program_icon.h"
#include "project_commands.h"
#include "sending_dialog.h"
#include "shell_pages.h"
#include "startup.h"
#include "trace.h"
#include "version_check.h"

namespace vorlix {

namespace {

// The class records live as long as their windows' classes stay registered.
WNDCLASSEXA mainClass;
WNDCLASSEXA startupClass;
// Set by runMainWindow and again by MainProcedure on every message.
HWND mainWindow = nullptr;

// Returns TRUE only for WM_INITDIALOG; the box handles no other message.
INT_PTR CALLBACK StartupProcedure(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) VRXCenterWindow(dialog);
  return message == WM_INITDIALOG;
}

// After the window is closed, PostQuitMessage(0) ends the message loop with exit code 0.
void quit(HWND window) {
  VRXCloseModelessDialog(&mainClass, window);
  PostQuitMessage(0);
}

// Asks first, and No leaves the window open; closing from the title bar quits without asking.
void askToQuit(HWND window) {
  writeTrace(trace::exitAsked);
  if (MessageBoxA(window, "Do you really want to Quit this application ?.\r\n", "Warning", MB_YESNO | MB_ICONWARNING) ==
      IDYES)
    quit(window);
}

// Passes two callbacks: one downloads a URL through the window, and the other asks where to save
// the offered .exe, giving "" when the dialog is cancelled.
void checkForNewerVersionFrom(HWND window) {
  checkForNewerVersion(
      window, [window](const char *url) { return VRXInternetDownloadFile(window, url); },
      [window](const char *name) {
        const char *path = VRXSaveFileDialog(window, 0, "EXE Files |*.exe|", name);
        return std::string(path != nullptr ? path : "");
      });
}

void openHelp(HWND window) { WinHelpA(window, programFile("VORLIX.HLP").c_str(), HELP_FINDER, 0); }

void command(HWND window, int id) {
  SiteForm &form = *siteForm();
  switch (id) {
    // Each action has two ids, a button id and a menu id, that lead to the same call.
    case 1000:
    case 40005: askToQuit(window); break;
    case 1001:
    case 40002: loadProjectCommand(window, form); break;
    case 1002:
    case 40003: saveProjectCommand(window, form); break;
    case 1003:
    case 40006:
      writeTrace(trace::generalInformation);
      VRXOpenModalDialog(window, "GENERAL", GeneralProcedure);
      break;
    case 1006:
    case 40007:
      writeTrace(trace::engineSpecific);
      VRXOpenModalDialog(window, "PIC0", EngineChoiceProcedure);
      break;
    case 1005:
    case 40008:
      writeTrace(trace::submitUrl);
      openSendingDialog(window, &form, readOutsideWorld());
      break;
    case 1007:
    case 40018:
      writeTrace(trace::about);
      VRXOpenModalDialog(window, "ABOUT1", AboutProcedure);
      break;
    case 1071: openHelp(window); break;
    case 40010: openInformationViewer(window); break;
    // Toggles between 0 and 8; any other stored value, e.g. 3, becomes 0.
    case kVerboseCommand: setWord(form, field::verbose, word(form, field::verbose) == 0 ? 8 : 0); break;
    case 40020: VRXOpenModalDialog(window, "OPTIONS", OptionsProcedure); break;
    case kIndexNowCommand: openIndexNowDialog(window, form); break;
    case 40021: checkForNewerVersionFrom(window); break;
    case kMailwispCommand:
    case kNewsfinchCommand:
    case kSharekiteCommand: startPlugin(window, id); break;
    case 40029: mailTheMaker(window, readOutsideWorld().supportEmail); break;
    case 40038: visitMakerSite(window); break;
    default: break;  // New Form, the three View items and the Yahoo item have no action here
  }
}

INT_PTR CALLBACK MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM) {
  // Stored on every message, so the global holds whichever window using this procedure last got
  // one.
  mainWindow = window;
  switch (message) {
    case WM_PAINT:
      // The dialog's own painting erases the picture box's area: draw after it.
      paintDefault(window);
      VRXFitBitmapInto(window, kMainPictureBox, kMainBitmap, 2);
      return TRUE;
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_SHOWWINDOW:
    case WM_DISPLAYCHANGE:
    // Returns FALSE so the default handling of these messages still runs after the refit.
    case WM_SIZING: VRXFitBitmapInto(window, kMainPictureBox, kMainBitmap, 2); return FALSE;
    case WM_INITDIALOG:
      VRXCenterWindow(window);
      setProgramIcon(window);
      return TRUE;
    case WM_INITMENU:
      // The mark is set from the form's value each time the menu opens, checked only at 8, the
      // value the toggle in command sets.
      CheckMenuItem(GetMenu(window), kVerboseCommand,
                    MF_BYCOMMAND | (word(*siteForm(), field::verbose) == 8 ? MF_CHECKED : MF_UNCHECKED));
      return TRUE;
    case WM_CLOSE:
      writeTrace(trace::titleBarClose);
      // Closing from the title bar quits at once, with no question.
      quit(window);
      return TRUE;
    case WM_COMMAND: command(window, LOWORD(wParam)); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// UpdateWindow paints the box before Sleep blocks the thread, because no messages are handled
// during that second; a box that fails to open is skipped.
void showStartupBox() {
  HWND box = VRXOpenModelessDialog(&startupClass, "WELCOME", StartupProcedure);
  if (box == nullptr) return;
  UpdateWindow(box);
  Sleep(1000);
  VRXCloseModelessDialog(&startupClass, box);
}

void runMainWindow() {
  VRXQueryInfos(&VRXInfos);
  VRXhWnd = nullptr;
  mainWindow = VRXOpenModelessDialog(&mainClass, "MAIN", MainProcedure);
  // Waits only when the window opened; otherwise it returns at once.
  if (mainWindow != nullptr) VRXWaitWin();
}

}  // namespace vorlix
