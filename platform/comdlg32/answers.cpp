// The agent's queued answers for the common dialogs and shell requests, and
// the common dialogs' per-thread extended error.
#include <deque>
#include <mutex>

#include "comdlg.h"

namespace winlayer {
namespace {

// Guards both queues; the extended error needs no lock because each thread has its own copy.
std::mutex answersMutex;
// Answers are consumed first in, first out.
std::deque<agent::CommonDialogAnswer> answers;
std::deque<int> shellAnswers;
thread_local DWORD extendedError = 0;

}  // namespace

namespace agent {

void queueCommonDialogAnswer(const CommonDialogAnswer &answer) {
  std::lock_guard<std::mutex> lock(answersMutex);
  answers.push_back(answer);
}

CommonDialogAnswer nextCommonDialogAnswer() {
  std::lock_guard<std::mutex> lock(answersMutex);
  // With nothing queued, the caller gets a value-initialised answer.
  if (answers.empty()) return CommonDialogAnswer{};
  CommonDialogAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

void clearCommonDialogAnswers() {
  std::lock_guard<std::mutex> lock(answersMutex);
  answers.clear();
  // Clears the shell answers too, not only the dialog ones.
  shellAnswers.clear();
}

void queueShellAnswer(int result) {
  std::lock_guard<std::mutex> lock(answersMutex);
  shellAnswers.push_back(result);
}

int nextShellAnswer() {
  std::lock_guard<std::mutex> lock(answersMutex);
  if (shellAnswers.empty()) return 31;  // no association
  const int result = shellAnswers.front();
  shellAnswers.pop_front();
  return result;
}

}  // namespace agent

// Affects only the calling thread's copy.
void comdlg::setExtendedError(DWORD code) { extendedError = code; }

}  // namespace winlayer

// Reports what the last dialog on this thread set.
DWORD WINAPI CommDlgExtendedError(void) { return winlayer::extendedError; }
