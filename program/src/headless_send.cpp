/*
 * Drives one sending session with no person at the screen, for the --send command line.
 * runHeadlessSend parses the options, installs a message-box handler that answers the program's
 * questions from them, starts the program on the named project and opens the sending dialog. A
 * dialog handler presses SEND, and a watcher thread waits for the session to start and end before
 * posting STOP. The log is echoed to stdout as it runs, and the exit code is 0 for a completed
 * session, 1 for a failed start, load or session, and 2 for a bad command line.
 */
#include "headless_send.h"

#include <vrx32.h>
#include <winlayer/agent.h>

#include <cstdio>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>

#include "command_line.h"
#include "configuration.h"
#include "info_viewer.h"
#include "options.h"
#include "outside_world.h"
#include "program_dir.h"
#include "sending_session.h"
#include "sending_dialog.h"
#include "session_log.h"
#include "startup.h"

namespace vorlix {

namespace {

constexpr char kSendFlag[] = "--send";
constexpr int kStartTimeoutMs = 10000;

// Drops every carriage return so CRLF log lines print as plain newlines, and flushes on each call
// so output appears while the session runs.
void printLog(const char *text) {
  for (const char *at = text; *at != '\0'; ++at)
    if (*at != '\r') std::fputc(*at, stdout);
  std::fflush(stdout);
}

// Where the save dialog keeps the newer version: the path the user named, or
// the offered name in the program directory, never over a file already there.
void answerSaveDialog(const SendCommand &answers) {
  winlayer::agent::CommonDialogAnswer save;
  save.path = answers.newerPath;
  if (save.path.empty()) {
    const std::string url = configuration().version1Url;
    // Takes the segment after the last '/': for a URL without '/', npos+1 wraps to 0 and the whole
    // text is taken; a URL ending in '/' gives an empty name.
    const std::string name = url.substr(url.find_last_of('/') + 1);
    save.path = name.empty() ? "" : programFile(name.c_str());
    // VRXExist returning 0 is taken as the file being there, and the save is then refused.
    if (!save.path.empty() && VRXExist(save.path.c_str()) == 0) {
      std::fprintf(stderr, "VorlixDemo: %s exists; name where to keep the newer version with --download-newer=PATH\n",
                   save.path.c_str());
      save.path.clear();
    }
  }
  // An empty path answers the save dialog with a cancel.
  save.ok = !save.path.empty();
  winlayer::agent::queueCommonDialogAnswer(save);
}

int answerFor(const winlayer::agent::MessageBoxRequest &request, const SendCommand &answers) {
  const bool yesNo = (request.type & MB_TYPEMASK) == MB_YESNO;
  // Maps agree or refuse onto the buttons the box has: IDYES or IDNO for a yes/no box, IDOK or
  // IDCANCEL otherwise.
  auto reply = [yesNo](bool agree) { return agree ? (yesNo ? IDYES : IDOK) : (yesNo ? IDNO : IDCANCEL); };
  // The save-dialog answer is queued before this reply returns, and only when the download is
  // accepted.
  if (request.text.find("newer version") != std::string::npos) {
    if (answers.downloadNewer) answerSaveDialog(answers);
    return reply(answers.downloadNewer);
  }
  if (request.text.find("new info files") != std::string::npos) return reply(answers.openViewer);
  if (request.text.find("The promotion process is done") != std::string::npos) return reply(answers.openBrowser);
  // Any box not matched by its text gets the agent's default answer for its type.
  return winlayer::agent::defaultMessageBoxAnswer(request.type);
}

}  // namespace

bool isHeadlessSendCommand(const char *commandLine) {
  // Matches "--send" only as a whole word: "--send x" and a bare "--send" pass, "--sender" fails.
  return commandLine != nullptr && std::strncmp(commandLine, kSendFlag, sizeof kSendFlag - 1) == 0 &&
         (commandLine[sizeof kSendFlag - 1] == ' ' || commandLine[sizeof kSendFlag - 1] == '\0');
}

int runHeadlessSend(const char *commandLine, int sessionTimeoutMs) {
  SendCommand answers;
  if (!parseSendCommand(commandLine, answers)) {
    std::fprintf(stderr, "usage: VorlixDemo --send [--download-newer[=PATH]] [--viewer] [--browser] PROJECT.vlx\n");
    return 2;
  }
  // The handler holds its own copy of the parsed answers.
  winlayer::agent::setMessageBoxHandler(
      [answers](const winlayer::agent::MessageBoxRequest &request) { return answerFor(request, answers); });

  const StartupResult started = startProgram(nullptr, nullptr, answers.project.c_str(), SW_SHOWNORMAL);
  if (!started.configured) {
    std::fprintf(stderr, "VorlixDemo: the configuration file is corrupted\n");
    endProgram();
    return 1;
  }
  // The count read tells whether the project loaded: its name may be any.
  if (started.projectBytes < 1) {
    std::fprintf(stderr, "VorlixDemo: cannot load the project %s\n", answers.project.c_str());
    endProgram();
    return 1;
  }

  // The person at the screen: SEND as soon as the dialog shows, STOP once
  // the session has ended and the dialog has asked its questions (STOP is
  // posted, so it comes after the thread's own messages).
  std::thread watcher;
  bool ended = false;
  winlayer::agent::setDialogHandler([&](HWND dialog) {
    // The viewer is modal over the sending dialog: glance at it and leave, or the session could not be stopped.
    if (winlayer::agent::text(dialog) == "Infos...") {
      winlayer::agent::click(GetDlgItem(dialog, kInfoOkButton));
      return;
    }
    // Once the watcher exists, later appearances of the sending dialog are ignored, so SEND is
    // pressed only once.
    if (winlayer::agent::text(dialog) != "Sending process" || watcher.joinable()) return;
    // The count taken before the click lets the watcher tell when this click has started a new
    // session.
    const int before = sessionsStarted();
    winlayer::agent::click(GetDlgItem(dialog, kSendButton));
    watcher = std::thread([dialog, before, sessionTimeoutMs, &ended] {
      // Waits in 10 ms steps, up to 10 seconds, for the session count to rise.
      for (int waited = 0; sessionsStarted() == before && waited < kStartTimeoutMs; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ended = waitForSessionEnd(sessionTimeoutMs);
      std::printf("\n[Warnings of the week] %s\n", winlayer::agent::text(GetDlgItem(dialog, kWarningBox)).c_str());
      PostMessageA(dialog, WM_COMMAND, kStopButton, 0);
    });
  });
  setLogListener(printLog);
  openSendingDialog(nullptr, siteForm(), readOutsideWorld());
  // Joining before reading ended makes the watcher's write visible here; if SEND was never
  // pressed, there is no thread and ended stays false.
  if (watcher.joinable()) watcher.join();
  // The handlers are removed so later dialogs and log lines are neither driven nor echoed.
  winlayer::agent::setDialogHandler(nullptr);
  setLogListener(nullptr);

  int exitCode = 0;
  if (!ended) {
    std::fprintf(stderr, "VorlixDemo: the session did not start or end in time and was stopped\n");
    exitCode = 1;
  } else if (lastSessionEnd() != SessionEnd::completed) {
    const std::string log = logText();
    // Takes the log's last non-empty line: for "A\r\nB failed\r\n", lastLine is the final 'd',
    // start is the '\n' after A, and the substring is "B failed"; with no earlier newline, the
    // text from the start is used.
    const size_t lastLine = log.find_last_not_of("\r\n");
    const size_t start = log.find_last_of('\n', lastLine == std::string::npos ? 0 : lastLine);
    std::fprintf(
        stderr, "VorlixDemo: the session ended early: %s\n",
        log.substr(start == std::string::npos ? 0 : start + 1, lastLine == std::string::npos ? 0 : lastLine - start)
            .c_str());
    exitCode = 1;
  } else {
    std::printf("VorlixDemo: the session report is %s\n", programFile("report.htm").c_str());
  }
  endProgram();
  return exitCode;
}

}  // namespace vorlix
