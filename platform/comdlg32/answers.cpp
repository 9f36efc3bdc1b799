// The agent's queued answers for the common dialogs and the thread's
// extended error.
#include <deque>
#include <mutex>

#include "comdlg.h"

namespace winlayer {
namespace {

std::mutex answersMutex;
std::deque<agent::CommonDialogAnswer> answers;
thread_local DWORD extendedError = 0;

}  // namespace

namespace agent {

void queueCommonDialogAnswer(const CommonDialogAnswer &answer) {
  std::lock_guard<std::mutex> lock(answersMutex);
  answers.push_back(answer);
}

CommonDialogAnswer nextCommonDialogAnswer() {
  std::lock_guard<std::mutex> lock(answersMutex);
  if (answers.empty()) return CommonDialogAnswer{};
  CommonDialogAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

void clearCommonDialogAnswers() {
  std::lock_guard<std::mutex> lock(answersMutex);
  answers.clear();
}

}  // namespace agent

void comdlg::setExtendedError(DWORD code) { extendedError = code; }

}  // namespace winlayer

DWORD WINAPI CommDlgExtendedError(void) { return winlayer::extendedError; }
