// The headless user agent: scripted answers, default buttons and the
// transcript of what a person would have seen.
#include <winlayer/agent.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace winlayer::agent {
namespace {

std::mutex agentMutex;
std::deque<int> queuedAnswers;
std::function<int(const MessageBoxRequest &)> messageBoxHandler;
std::vector<TranscriptEntry> entries;

struct Buttons {
  int ids[3];
  int count;
};

Buttons buttonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, IDCANCEL, 0}, 2};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, IDRETRY, IDIGNORE}, 3};
    case MB_YESNOCANCEL: return {{IDYES, IDNO, IDCANCEL}, 3};
    case MB_YESNO: return {{IDYES, IDNO, 0}, 2};
    case MB_RETRYCANCEL: return {{IDRETRY, IDCANCEL, 0}, 2};
    default: return {{IDOK, 0, 0}, 1};
  }
}

void appendToFile(const TranscriptEntry &entry) {
  const char *path = std::getenv("WINLAYER_TRANSCRIPT");
  if (path == nullptr || *path == '\0') return;
  if (FILE *file = std::fopen(path, "ab")) {
    std::fprintf(file, "%s [%s] %s", entry.kind.c_str(), entry.caption.c_str(), entry.text.c_str());
    if (!entry.answer.empty()) std::fprintf(file, " -> %s", entry.answer.c_str());
    std::fputc('\n', file);
    std::fclose(file);
  }
}

}  // namespace

void queueMessageBoxAnswer(int answer) {
  std::lock_guard<std::mutex> lock(agentMutex);
  queuedAnswers.push_back(answer);
}

void setMessageBoxHandler(std::function<int(const MessageBoxRequest &)> handler) {
  std::lock_guard<std::mutex> lock(agentMutex);
  messageBoxHandler = std::move(handler);
}

int defaultMessageBoxAnswer(UINT type) {
  Buttons buttons = buttonsOf(type);
  int index = static_cast<int>((type & MB_DEFMASK) >> 8);
  return buttons.ids[index < buttons.count ? index : 0];
}

const char *answerName(int answer) {
  switch (answer) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "";
  }
}

int answerMessageBox(const MessageBoxRequest &request) {
  int answer;
  std::function<int(const MessageBoxRequest &)> handler;
  {
    std::lock_guard<std::mutex> lock(agentMutex);
    if (!queuedAnswers.empty()) {
      answer = queuedAnswers.front();
      queuedAnswers.pop_front();
    } else {
      handler = messageBoxHandler;
      answer = 0;
    }
  }
  if (answer == 0) answer = handler ? handler(request) : defaultMessageBoxAnswer(request.type);
  record({"MessageBox", request.caption, request.text, answerName(answer)});
  return answer;
}

void record(const TranscriptEntry &entry) {
  {
    std::lock_guard<std::mutex> lock(agentMutex);
    entries.push_back(entry);
  }
  appendToFile(entry);
}

std::vector<TranscriptEntry> transcript() {
  std::lock_guard<std::mutex> lock(agentMutex);
  return entries;
}

void reset() {
  {
    std::lock_guard<std::mutex> lock(agentMutex);
    entries.clear();
    queuedAnswers.clear();
    messageBoxHandler = nullptr;
  }
  clearCommonDialogAnswers();
}

}  // namespace winlayer::agent
