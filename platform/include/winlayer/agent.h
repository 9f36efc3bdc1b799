/* The user agent: everything a person would do at the screen goes through
   it. Headless, tests script its answers; unscripted, a message box is
   answered with its default button. The agent keeps a transcript of what a
   person would have seen, appended to the file named by WINLAYER_TRANSCRIPT. */
#ifndef WINLAYER_AGENT_H
#define WINLAYER_AGENT_H

#include <windows.h>

#ifdef __cplusplus
#include <functional>
#include <string>
#include <vector>

namespace winlayer::agent {

struct TranscriptEntry {
  std::string kind;     // "MessageBox", "Dialog", "Shell", "Help", ...
  std::string caption;  // caption or title
  std::string text;     // what was shown or asked
  std::string answer;   // what the person answered, if anything
};

struct MessageBoxRequest {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// Answers queued for the next message boxes, in order.
WINLAYER_EXPORT void queueMessageBoxAnswer(int answer);
// A handler that answers every message box when no queued answer is left;
// an empty function restores the default button.
WINLAYER_EXPORT void setMessageBoxHandler(std::function<int(const MessageBoxRequest &)> handler);
// The answer a person would give to a message box (used by MessageBoxA).
WINLAYER_EXPORT int answerMessageBox(const MessageBoxRequest &request);
// The default button of a message box type.
WINLAYER_EXPORT int defaultMessageBoxAnswer(UINT type);
// Name of an answer id ("OK", "Cancel", "Yes", ...).
WINLAYER_EXPORT const char *answerName(int answer);

WINLAYER_EXPORT void record(const TranscriptEntry &entry);
WINLAYER_EXPORT std::vector<TranscriptEntry> transcript();
// Forgets the transcript and every scripted answer.
WINLAYER_EXPORT void reset();

}  // namespace winlayer::agent
#endif

#endif
