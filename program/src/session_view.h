// What a sending session shows and asks while it runs. The sending dialog
// fills it with its controls; the headless command line and the tests with
// their own ends. An empty function does nothing (a download then fails).
#ifndef VORLIX_SESSION_VIEW_H
#define VORLIX_SESSION_VIEW_H

#include <windows.h>

#include <functional>
#include <string>

namespace vorlix {

// Private messages that the sending thread posts to the dialog.
constexpr UINT kNewInfoFilesMessage = 666;
constexpr UINT kSessionDoneMessage = 667;

struct SessionView {
  // Owner of the session's questions and target of its messages.
  HWND dialog = nullptr;
  // Appends a text to the log (already in the log buffer when called) and shows it.
  std::function<void(const char *text)> showLog;
  // Draws the engine's logo bitmap into the logo box (0: none).
  std::function<void(int bitmap)> showLogo;
  // Shows the warning of the week.
  std::function<void(const char *text)> showWarning;
  // Posts kNewInfoFilesMessage or kSessionDoneMessage to the dialog.
  std::function<void(UINT message)> post;
  // Downloads a URL with the progress dialog; a global-memory block or null.
  std::function<void *(const char *url)> download;
  // Asks where to save a downloaded program, proposing `name`; "" for none.
  std::function<std::string(const char *name)> chooseSavePath;
};

}  // namespace vorlix

#endif
