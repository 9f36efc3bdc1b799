// A sending session without a display, for the main job and automation:
//   VorlixDemo --send [--download-newer[=PATH]] [--viewer] [--browser] PROJECT.vlx
// It loads the project, presses SEND, answers the session's questions as the
// options say (by default: no download, no Information Viewer, no browser;
// a newer version is kept at PATH, or under its offered name in the program
// directory), prints the log as it grows and returns 0 when the session ended
// normally. A session still running after `sessionTimeoutMs` is stopped.
#ifndef VORLIX_HEADLESS_SEND_H
#define VORLIX_HEADLESS_SEND_H

namespace vorlix {

// True when the command line asks for a headless session.
bool isHeadlessSendCommand(const char *commandLine);
// Runs it; the process exit code.
constexpr int kHeadlessSessionTimeoutMs = 15 * 60 * 1000;
int runHeadlessSend(const char *commandLine, int sessionTimeoutMs = kHeadlessSessionTimeoutMs);

}  // namespace vorlix

#endif
