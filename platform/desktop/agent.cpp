// The headless user agent: scripted answers, default buttons and the
// transcript of what a person would have seen.
#include <winlayer/agent.h>
#include <winlayer/display.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

namespace winlayer::agent {
namespace {

// What the agent holds, under agentMutex. It is kept through static
// destruction: a script's player thread still answers and reads the
// transcript while the program exits.
struct AgentState {
  std::deque<int> queuedAnswers;
  std::function<int(const MessageBoxRequest &)> messageBoxHandler;
  std::vector<TranscriptEntry> entries;
};

std::mutex agentMutex;
AgentState &state() {
  static auto &held = *new AgentState;
  return held;
}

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

std::mutex fileMutex;
int openDialogs = 0;  // entries while a dialog is open stand indented under it

// One entry as a person reads it: what was shown on its first line, further
// lines of a text indented below it, the answer on a line of its own; how a
// dialog ended stays on its "closed" line.
std::string describe(const TranscriptEntry &entry, int depth) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  std::string out = indent + entry.kind + " [" + entry.caption + "] ";
  size_t start = 0;
  for (bool first = true; start <= entry.text.size(); first = false) {
    size_t end = entry.text.find('\n', start);
    if (end == std::string::npos) end = entry.text.size();
    std::string line = entry.text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out += (first ? "" : "\n" + indent + "    ") + line;
    start = end + 1;
  }
  const bool dialogEnd = entry.kind == "Dialog" && entry.text == "closed";
  if (!entry.answer.empty()) out += (dialogEnd ? " " : "\n" + indent + "    -> ") + entry.answer;
  return out + "\n";
}

void appendToFile(const TranscriptEntry &entry) {
  const char *path = std::getenv("WINLAYER_TRANSCRIPT");
  if (path == nullptr || *path == '\0') return;
  std::lock_guard<std::mutex> lock(fileMutex);
  const bool opened = entry.kind == "Dialog" && entry.text == "opened";
  const bool closed = entry.kind == "Dialog" && entry.text == "closed";
  if (closed && openDialogs > 0) --openDialogs;
  const std::string line = describe(entry, openDialogs);
  if (opened) ++openDialogs;
  if (FILE *file = std::fopen(path, "ab")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  }
}

}  // namespace

void queueMessageBoxAnswer(int answer) {
  std::lock_guard<std::mutex> lock(agentMutex);
  state().queuedAnswers.push_back(answer);
}

void setMessageBoxHandler(std::function<int(const MessageBoxRequest &)> handler) {
  std::lock_guard<std::mutex> lock(agentMutex);
  state().messageBoxHandler = std::move(handler);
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
    if (!state().queuedAnswers.empty()) {
      answer = state().queuedAnswers.front();
      state().queuedAnswers.pop_front();
    } else {
      handler = state().messageBoxHandler;
      answer = 0;
    }
  }
  // On a real display, with nothing queued or scripted, the person at it answers.
  if (answer == 0 && !handler && std::strcmp(desktop::display().name, "headless") != 0) return 0;
  if (answer == 0) answer = handler ? handler(request) : defaultMessageBoxAnswer(request.type);
  record({"MessageBox", request.caption, request.text, answerName(answer)});
  return answer;
}

void record(const TranscriptEntry &entry) {
  {
    std::lock_guard<std::mutex> lock(agentMutex);
    state().entries.push_back(entry);
  }
  appendToFile(entry);
}

std::vector<TranscriptEntry> transcript() {
  std::lock_guard<std::mutex> lock(agentMutex);
  return state().entries;
}

void reset() {
  {
    std::lock_guard<std::mutex> lock(agentMutex);
    state().entries.clear();
    state().queuedAnswers.clear();
    state().messageBoxHandler = nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(fileMutex);
    openDialogs = 0;
  }
  clearCommonDialogAnswers();
}

}  // namespace winlayer::agent
