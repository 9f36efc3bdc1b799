// Playing a script: a thread of its own walks the steps. Actions are handed
// to short-lived threads, because a click may open a modal dialog and only
// return when it closes; the player goes on once the action is done or has
// had a moment to start. Message boxes wait in the agent's handler until an
// answer step meets them, and any other step that finds one open fails.
#include <winlayer/agent.h>
#include <winlayer/agent_script.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

namespace winlayer::agent {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kActionSettle = std::chrono::milliseconds(250);
constexpr auto kPoll = std::chrono::milliseconds(20);

// The message box on screen, waiting for an answer step.
struct PendingBox {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<MessageBoxRequest> request;
  int answer = 0;
  unsigned shown = 0;  // boxes put on screen so far
  unsigned taken = 0;  // the last of them whose answer was taken
  bool playerGone = false;
};

// Kept through static destruction: the player's thread is still there
// when the program exits.
PendingBox &pendingBox() {
  static auto &box = *new PendingBox;
  return box;
}

int waitForAnswer(const MessageBoxRequest &request) {
  PendingBox &box = pendingBox();
  std::unique_lock<std::mutex> lock(box.mutex);
  if (box.playerGone) return defaultMessageBoxAnswer(request.type);
  box.request = request;
  box.answer = 0;
  const unsigned serial = ++box.shown;
  box.changed.notify_all();
  box.changed.wait(lock, [&] { return box.answer != 0 || box.playerGone; });
  const int answer = box.answer != 0 ? box.answer : defaultMessageBoxAnswer(request.type);
  box.request.reset();
  box.answer = 0;
  box.taken = serial;
  box.changed.notify_all();
  return answer;
}

std::optional<MessageBoxRequest> boxOnScreen() {
  std::lock_guard<std::mutex> lock(pendingBox().mutex);
  return pendingBox().request;
}

struct StepFailed {
  std::string reason;
};

// An action on its own thread; the result once it is done.
struct Action {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool result = false;
};

class Player {
 public:
  Player(std::string file, std::vector<ScriptStep> steps) : file_(std::move(file)), steps_(std::move(steps)) {}

  void run() {
    for (size_t index = 0; index < steps_.size(); ++index) {
      const ScriptStep &step = steps_[index];
      std::printf("[script] %d: %s\n", step.line, step.source.c_str());
      std::fflush(stdout);
      try {
        queueFileAnswersAfter(index);
        if (step.verb != "answer" && step.verb != "file" && step.verb != "timeout") failOnOpenBox();
        play(step);
      } catch (const StepFailed &failure) {
        fail(step, failure.reason);
      }
    }
    finish();
  }

 private:
  [[noreturn]] void fail(const ScriptStep &step, const std::string &reason) {
    std::fflush(stdout);
    std::fprintf(stderr, "script %s:%d: %s: %s\n", file_.c_str(), step.line, step.source.c_str(), reason.c_str());
    std::fflush(stderr);
    std::_Exit(3);
  }

  // The program should end by itself after the last step; a run never hangs.
  void finish() {
    {
      std::lock_guard<std::mutex> lock(pendingBox().mutex);
      pendingBox().playerGone = true;
      pendingBox().changed.notify_all();
    }
    setMessageBoxHandler(nullptr);
    std::printf("[script] %zu steps played\n", steps_.size());
    std::fflush(stdout);
    std::this_thread::sleep_for(timeout_);
    ScriptStep end;
    end.line = steps_.empty() ? 0 : steps_.back().line;
    end.source = "(end of the script)";
    fail(end, "the program was still running " + std::to_string(timeout_.count()) + " s after the last step");
  }

  // A file dialog opens while the step before its answer is being done, so
  // its answer must be queued before that step starts.
  void queueFileAnswersAfter(size_t index) {
    for (size_t next = index; next < steps_.size() && (next == index || steps_[next].verb == "file"); ++next) {
      if (steps_[next].verb != "file" || next < fileAnswersQueued_) continue;
      CommonDialogAnswer answer;
      answer.ok = steps_[next].words[0] != "cancel";
      if (answer.ok) answer.path = steps_[next].words[0];
      queueCommonDialogAnswer(answer);
      fileAnswersQueued_ = next + 1;
    }
  }

  void play(const ScriptStep &step) {
    const std::vector<std::string> &w = step.words;
    if (step.verb == "timeout") {
      const int seconds = std::atoi(w[0].c_str());
      if (seconds <= 0) throw StepFailed{"the time-out must be a number of seconds above 0"};
      timeout_ = std::chrono::seconds(seconds);
    } else if (step.verb == "wait") {
      // A window under a modal dialog or a message box is disabled: a person
      // waits until it can be used again.
      window_ = waitUntil("no window \"" + w[0] + "\" could be used", [&] {
        HWND window = findWindow(w[0]);
        return window != nullptr && IsWindowEnabled(window) ? window : nullptr;
      });
      title_ = w[0];
    } else if (step.verb == "closed") {
      waitUntil("the window \"" + w[0] + "\" is still open",
                [&] { return findWindow(w[0]) == nullptr ? HWND(1) : nullptr; });
    } else if (step.verb == "click") {
      HWND control = controlOf(w[0]);
      act("the control is disabled or hidden", [control] { return click(control); });
    } else if (step.verb == "type") {
      HWND control = controlOf(w[0]);
      const std::string text = w[1];
      act("the control takes no typing", [control, text] { return type(control, text); });
    } else if (step.verb == "check" || step.verb == "uncheck") {
      HWND control = controlOf(w[0]);
      const bool wanted = step.verb == "check";
      const bool checked = read([control] { return SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED; });
      if (checked != wanted) act("the box cannot be clicked", [control] { return click(control); });
    } else if (step.verb == "select") {
      choose(controlOf(w[0]), w[1]);
    } else if (step.verb == "menu") {
      HWND window = currentWindow();
      std::vector<std::string> path;
      std::istringstream names(w[0]);
      for (std::string name; std::getline(names, name, '|');) path.push_back(name);
      act("the menu has no such item, or it is grayed", [window, path] { return chooseMenuItem(window, path); });
    } else if (step.verb == "close") {
      HWND window = currentWindow();
      act("the window cannot be closed", [window] { return close(window); });
    } else if (step.verb == "answer") {
      answerBox(step);
    } else if (step.verb == "file") {
      waitForFileDialog();
    } else if (step.verb == "snapshot") {
      snapshot(w[0]);
    } else if (step.verb == "expect") {
      expect(controlOf(w[0]), w.size() == 3 ? w[2] : w[1], w.size() == 3);
    }
  }

  // Polls `found` until it gives a window; a message box on screen, or the
  // time-out, ends the step.
  template <typename Found>
  HWND waitUntil(const std::string &why, Found found) {
    const auto deadline = Clock::now() + timeout_;
    for (;;) {
      failOnOpenBox();
      if (HWND window = found()) return window;
      if (Clock::now() >= deadline) throw StepFailed{why + " within " + std::to_string(timeout_.count()) + " s"};
      std::this_thread::sleep_for(kPoll);
    }
  }

  void failOnOpenBox() {
    if (auto box = boxOnScreen())
      throw StepFailed{"a message box is open: \"" + box->caption + "\": \"" + box->text + "\""};
  }

  HWND currentWindow() {
    if (window_ == nullptr) throw StepFailed{"no window to act on yet: wait for one first"};
    if (!IsWindow(window_)) throw StepFailed{"the window \"" + title_ + "\" is no longer open"};
    return window_;
  }

  static std::string plain(const std::string &text) {
    std::string out;
    for (char c : text)
      if (c != '&') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t first = out.find_first_not_of(' '), last = out.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
  }

  HWND controlOf(const std::string &name) {
    HWND window = currentWindow();
    if (name.size() > 1 && name[0] == '#') {
      HWND control = GetDlgItem(window, std::atoi(name.c_str() + 1));
      if (control == nullptr) throw StepFailed{"\"" + title_ + "\" has no control " + name};
      return control;
    }
    // A button names itself; another control is named by the label before it.
    // Texts are asked of the window's thread, so the search is bounded.
    auto found = std::make_shared<HWND>(nullptr);
    read([window, name, found] {
      for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = "";
        GetClassNameA(child, className, sizeof className);
        if (plain(text(child)) != plain(name)) continue;
        if (std::string(className) == "Button") {
          *found = child;
          return true;
        }
        if (*found == nullptr && std::string(className) == "Static") *found = GetWindow(child, GW_HWNDNEXT);
      }
      return true;
    });
    if (*found != nullptr) return *found;
    throw StepFailed{"\"" + title_ + "\" has no control labelled \"" + name + "\""};
  }

  // Runs an action on a thread of its own, so that one that opens a modal
  // dialog cannot hold the player.
  template <typename Do>
  static std::shared_ptr<Action> start(Do action) {
    auto state = std::make_shared<Action>();
    std::thread([state, action] {
      const bool result = action();
      std::lock_guard<std::mutex> lock(state->mutex);
      state->done = true;
      state->result = result;
      state->finished.notify_all();
    }).detach();
    return state;
  }

  // Waits until the action is done or has had a moment to start something
  // that stays (a dialog, a message box).
  template <typename Do>
  void act(const std::string &refused, Do action) {
    auto state = start(action);
    std::unique_lock<std::mutex> lock(state->mutex);
    state->finished.wait_for(lock, kActionSettle, [&] { return state->done; });
    if (state->done && !state->result) throw StepFailed{refused};
  }

  // A reading from the window's thread, bounded so that a box that opened
  // meanwhile cannot hold the player.
  template <typename Read>
  bool read(Read reading) {
    auto state = start(reading);
    std::unique_lock<std::mutex> lock(state->mutex);
    if (!state->finished.wait_for(lock, timeout_, [&] { return state->done; })) {
      lock.unlock();
      failOnOpenBox();
      throw StepFailed{"the window did not answer within " + std::to_string(timeout_.count()) + " s"};
    }
    return state->result;
  }

  void choose(HWND control, const std::string &entry) {
    char className[32] = "";
    GetClassNameA(control, className, sizeof className);
    const bool combo = std::string(className) == "ComboBox";
    if (!combo && std::string(className) != "ListBox") throw StepFailed{"the control is not a list or a combo box"};
    const UINT find = combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
    const UINT setSelection = combo ? CB_SETCURSEL : LB_SETCURSEL;
    const WORD notification = combo ? CBN_SELCHANGE : LBN_SELCHANGE;
    auto index = std::make_shared<LRESULT>(-1);
    read([=] {
      *index = SendMessageA(control, find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry.c_str()));
      return true;
    });
    if (*index < 0) throw StepFailed{"the list has no entry \"" + entry + "\""};
    const LRESULT chosen = *index;
    act("the entry cannot be chosen", [=] {
      SendMessageA(control, setSelection, static_cast<WPARAM>(chosen), 0);
      SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), notification),
                   reinterpret_cast<LPARAM>(control));
      return true;
    });
  }

  void answerBox(const ScriptStep &step) {
    static const std::map<std::string, int> kButtons = {{"OK", IDOK},        {"Cancel", IDCANCEL}, {"Yes", IDYES},
                                                        {"No", IDNO},        {"Abort", IDABORT},   {"Retry", IDRETRY},
                                                        {"Ignore", IDIGNORE}};
    const auto button = kButtons.find(step.words[0]);
    if (button == kButtons.end()) throw StepFailed{"no such button: OK, Cancel, Yes, No, Abort, Retry or Ignore"};
    PendingBox &box = pendingBox();
    std::unique_lock<std::mutex> lock(box.mutex);
    if (!box.changed.wait_for(lock, timeout_, [&] { return box.request.has_value() && box.answer == 0; }))
      throw StepFailed{"no message box appeared within " + std::to_string(timeout_.count()) + " s"};
    const MessageBoxRequest &request = *box.request;
    if (step.words.size() == 2 && request.text.find(step.words[1]) == std::string::npos)
      throw StepFailed{"the message box says \"" + request.text + "\""};
    box.answer = button->second;
    const unsigned answered = box.shown;
    box.changed.notify_all();
    box.changed.wait_for(lock, timeout_, [&] { return box.taken >= answered; });
  }

  void waitForFileDialog() {
    const auto deadline = Clock::now() + timeout_;
    for (;;) {
      const std::vector<TranscriptEntry> seen = transcript();
      const size_t dialogs =
          static_cast<size_t>(std::count_if(seen.begin(), seen.end(), [](const TranscriptEntry &entry) {
            return entry.kind == "OpenFile" || entry.kind == "SaveFile";
          }));
      if (dialogs > fileDialogsSeen_) {
        fileDialogsSeen_ = dialogs;
        return;
      }
      failOnOpenBox();
      if (Clock::now() >= deadline)
        throw StepFailed{"no file dialog appeared within " + std::to_string(timeout_.count()) + " s"};
      std::this_thread::sleep_for(kPoll);
    }
  }

  void snapshot(const std::string &name) {
    HWND window = currentWindow();
    const char *folder = std::getenv("WINLAYER_SNAPSHOTS");
    const std::string path =
        (folder != nullptr && *folder != '\0' ? std::string(folder) + "/" : std::string()) + name + ".png";
    if (!read([window, path] { return saveSnapshot(window, path); })) throw StepFailed{"cannot write " + path};
    std::printf("[script] snapshot %s\n", path.c_str());
  }

  void expect(HWND control, const std::string &wanted, bool part) {
    const auto deadline = Clock::now() + timeout_;
    std::string shown;
    for (;;) {
      failOnOpenBox();
      auto got = std::make_shared<std::string>();
      read([control, got] {
        *got = text(control);
        return true;
      });
      shown = *got;
      if (part ? shown.find(wanted) != std::string::npos : shown == wanted) return;
      if (Clock::now() >= deadline) throw StepFailed{"the control shows \"" + shown + "\""};
      std::this_thread::sleep_for(kPoll);
    }
  }

  std::string file_;
  std::vector<ScriptStep> steps_;
  std::chrono::seconds timeout_{10};
  HWND window_ = nullptr;
  std::string title_;
  size_t fileAnswersQueued_ = 0;
  size_t fileDialogsSeen_ = 0;
};

}  // namespace
}  // namespace winlayer::agent

int WinLayerAgentPlayScript(const char *path) {
  using namespace winlayer::agent;
  std::ifstream in(path != nullptr ? path : "", std::ios::binary);
  std::vector<ScriptStep> steps;
  std::string error;
  if (!in)
    error = "cannot be read";
  else {
    std::ostringstream text;
    text << in.rdbuf();
    parseScript(text.str(), steps, error);
  }
  if (!error.empty()) {
    std::fprintf(stderr, "script %s: %s\n", path != nullptr ? path : "", error.c_str());
    std::_Exit(3);
  }
  setMessageBoxHandler(waitForAnswer);
  auto player = std::make_shared<Player>(path, std::move(steps));
  std::thread([player] { player->run(); }).detach();
  return 1;
}
