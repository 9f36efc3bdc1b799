/*
 * Turns the sending thread's two posted messages into questions for the user, and hands the chosen
 * action to the caller's callbacks, so the dialog decides how the viewer or page is opened.
 */
#include "session_messages.h"

#include "sending_session.h"

namespace vorlix {

void answerNewInfoFiles(HWND dialog, const std::function<void()> &openViewer) {
  if (newInformationFileCount() != 0 &&
      MessageBoxA(dialog, "I've found some new info files\r\nDo you want to open the Information Viewer ?",
                  "Information", MB_ICONQUESTION | MB_YESNO) == IDYES &&
      openViewer)
    openViewer();
  // This runs on every path (Yes, No, or no new files), so the same files are not offered twice.
  resetNewInformationFileCount();
}

void answerSessionDone(HWND dialog, const std::function<void(const char *name)> &openPage) {
  if (MessageBoxA(dialog,
                  "The promotion process is done\r\nVORLIX will show you a complete report on the current session",
                  "Information", MB_ICONINFORMATION | MB_OKCANCEL) == IDOK &&
      openPage)
    openPage("index.htm");
}

}  // namespace vorlix
