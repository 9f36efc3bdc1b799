// A sending session without a display, for the main job and automation:
//   VorlixDemo --send [--download-newer] [--viewer] [--browser] PROJECT.vlx
// It loads the project, presses SEND, answers the session's questions as the
// options say (by default: no download, no Information Viewer, no browser),
// prints the log as it grows and returns 0 when the session ended normally.
#ifndef VORLIX_HEADLESS_SEND_H
#define VORLIX_HEADLESS_SEND_H

namespace vorlix {

// True when the command line asks for a headless session.
bool isHeadlessSendCommand(const char *commandLine);
// Runs it; the process exit code.
int runHeadlessSend(const char *commandLine);

}  // namespace vorlix

#endif
