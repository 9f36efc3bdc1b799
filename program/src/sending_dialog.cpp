#include "sending_dialog.h"

#include <vrx32.h>

#include <atomic>
#include <string>

#include "info_viewer.h"
#include "program_exports.h"
#include "program_dir.h"
#include "sending_session.h"
#include "session_log.h"
#include "session_messages.h"
#include "shell_pages.h"

namespace vorlix {

namespace {

SiteForm *dialogForm = nullptr;
OutsideWorld dialogWorld;
// The logo of the engine being processed, redrawn whenever the dialog is.
std::atomic<int> currentLogo{0};

SessionView viewOf(HWND dialog) {
  SessionView view;
  view.dialog = dialog;
  // The log buffer already holds the text: show it without appending again.
  view.showLog = [dialog](const char *) {
    SetDlgItemTextA(dialog, kLogBox, logBuffer());
    const LRESULT lines = SendDlgItemMessageA(dialog, kLogBox, EM_GETLINECOUNT, 0, 0);
    SendDlgItemMessageA(dialog, kLogBox, EM_LINESCROLL, 0, lines);
  };
  view.showLogo = [dialog](int bitmap) {
    currentLogo = bitmap;
    if (bitmap != 0) VRXFitBitmapInto(dialog, kLogoBox, bitmap, 2);
  };
  view.showWarning = [dialog](const char *text) { SetDlgItemTextA(dialog, kWarningBox, text); };
  view.post = [dialog](UINT message) { PostMessageA(dialog, message, 0, 0); };
  view.download = [dialog](const char *url) { return VRXInternetDownloadFile(dialog, url); };
  view.chooseSavePath = [dialog](const char *name) {
    const char *path = VRXSaveFileDialog(dialog, 0, "EXE Files |*.exe|", name);
    return std::string(path != nullptr ? path : "");
  };
  return view;
}

void initialise(HWND dialog) {
  VRXCenterWindow(dialog);
  SetDlgItemTextA(dialog, kAddressBox, fieldText(*dialogForm, field::url).c_str());
  SetDlgItemTextA(dialog, kEmailBox, fieldText(*dialogForm, field::email).c_str());
  // The form has no user name of its own; the owner's name stands for it.
  SetDlgItemTextA(dialog, kUserNameBox, fieldText(*dialogForm, field::ownerName).c_str());
  currentLogo = 0;
  setupSession(dialogForm, dialogWorld, viewOf(dialog));
  VRXDrawEdit(kLogBox, "Click 'SEND' to run the process...\r\n", dialog);
}

void stop(HWND dialog) {
  pressStop();
  VRXCloseModalDialog(dialog);
}

INT_PTR CALLBACK sendingProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: initialise(dialog); return TRUE;
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_SHOWWINDOW:
    case WM_PAINT:
      if (currentLogo != 0) VRXFitBitmapInto(dialog, kLogoBox, currentLogo, 2);
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kSendButton) pressSend();
      if (LOWORD(wParam) == kStopButton) stop(dialog);
      return TRUE;
    case WM_CLOSE:
      // Closing from the title bar must not leave a session running without its dialog.
      stop(dialog);
      return TRUE;
    case kNewInfoFilesMessage: answerNewInfoFiles(dialog, [dialog] { openInformationViewer(dialog); }); return TRUE;
    case kSessionDoneMessage:
      answerSessionDone(dialog, [dialog](const char *name) { openResultPage(dialog, name); });
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int openSendingDialog(HWND owner, SiteForm *form, const OutsideWorld &world) {
  dialogForm = form;
  dialogWorld = world;
  const int result = VRXOpenModalDialog(owner, "SENDING2", sendingProcedure);
  // However the dialog went, the session ends with it: the thread must not
  // outlive the form and the view it reads.
  stopSession();
  return result;
}

}  // namespace vorlix
