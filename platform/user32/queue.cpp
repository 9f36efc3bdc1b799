// Per-thread message queues. Posted messages wait in the queue of the
// window's thread; a message sent from another thread waits in that thread's
// list of sent messages until the thread serves it (in GetMessage,
// PeekMessage, a modal loop or its own SendMessage). A send to a window that
// is or becomes destroyed, or whose thread has ended, returns 0 at once.
#include <winlayer/layer.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <unordered_map>

#include "menu.h"
#include "window.h"

namespace winlayer::user32 {
namespace {

using Clock = std::chrono::steady_clock;

// Gives each thread a ThreadQueue the first time it needs one, registers it by thread id in a map
// that one process-wide mutex guards, and lets a thread-local owner retire it when the thread
// ends. fetchMessage is the one retrieval loop behind GetMessageA, PeekMessageA, WaitMessage and
// modal loops. Each pass serves cross-thread sends, then returns the first of posted messages,
// WM_QUIT, messages made from queued display input, WM_PAINT and due timers, and otherwise sleeps
// on the queue's condition variable. Cross-thread sends and tasks travel as shared SentMessage
// records: the receiver completes them and the sender waits on its own queue. Timers, focus and
// the active window live in the calling thread's queue and are reached through ownQueue.
struct ThreadQueue;

// One cross-thread send or task, held by both threads through shared pointers. result and done are
// written under queueMutex by whoever completes it: the receiver after running it, or thread
// teardown and dropMessagesFor, which set done and leave result at 0. The waiting sender checks
// done under the same lock after waking on sender->wake.
struct SentMessage {
  WindowPtr target;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<ThreadQueue> sender;
  std::function<LRESULT()> task;  // work for the window's thread instead of a message
};

// due is the next moment the timer may fire on the steady clock; elapse is the period in
// milliseconds before pace scaling.
struct Timer {
  HWND window;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC procedure;
  Clock::time_point due;
};

// Other threads post, send and queue input into this, so everything except focus and active is
// touched with queueMutex held; focus and active are used only by the owning thread, without the
// lock.
struct ThreadQueue {
  DWORD threadId = 0;
  std::condition_variable wake;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::vector<Timer> timers;
  // Display events not yet turned into messages; routeNextInput takes them one at a time.
  std::deque<desktop::InputEvent> input;
  // A flag rather than a queued message: repeated PostQuitMessage calls give one WM_QUIT carrying
  // the last exit code, delivered only after every matching posted message.
  bool quitPosted = false;
  int quitCode = 0;
  // Cleared when the thread ends; posts, input and sends aimed at a queue whose alive is false are
  // refused.
  bool alive = true;
  // Depth of sent messages this thread is running; nested serving adds a level each time, so
  // InSendMessage stays true until the outermost one returns.
  int sendsInProgress = 0;
  HWND focus = nullptr;
  HWND active = nullptr;
  // The last posted message fetchMessage handed out, read by GetMessagePos and GetMessageTime.
  MSG last{};
};

// One non-recursive mutex for every queue and for the map of queues, so code holding it must not
// call anything that takes it again.
std::mutex queueMutex;
// Kept through static destruction: a detached thread may end, and give up
// its queue, while the process exits.
// Kept through static destruction: a detached thread may end, and give up
// its queue, while the process exits.
std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> &queues() {
  static auto &all = *new std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>;
  return all;
}
// Id source for timers without a window, advanced under queueMutex in SetTimer.
UINT_PTR nextTimerId = 1;

// Completes what other threads still wait for when a thread ends.
struct QueueOwner {
  std::shared_ptr<ThreadQueue> queue;
  // Runs at thread exit. Each send still waiting for this thread is marked done with its result
  // left at 0, so the sender stops waiting, and the map entry is removed so later lookups by this
  // thread id find nothing.
  ~QueueOwner() {
    if (!queue) return;
    {
      std::lock_guard<std::mutex> lock(queueMutex);
      queue->alive = false;
      for (auto &sent : queue->sent) {
        sent->done = true;
        sent->sender->wake.notify_all();
      }
      queue->sent.clear();
      queues().erase(queue->threadId);
    }
    discardWindowsOfThread(queue->threadId);
  }
};
thread_local QueueOwner owner;

// Creates and registers the queue on the thread's first call; later calls need no lock, as owner
// is thread-local. A thread that never reaches this has no queue, so posts and sends to it fail.
std::shared_ptr<ThreadQueue> ownQueue() {
  if (!owner.queue) {
    auto queue = std::make_shared<ThreadQueue>();
    queue->threadId = GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(queueMutex);
    queues()[queue->threadId] = queue;
    owner.queue = queue;
  }
  return owner.queue;
}

// Callers hold queueMutex. Null for a thread that never made a queue or has ended.
std::shared_ptr<ThreadQueue> queueOf(DWORD threadId) {
  auto found = queues().find(threadId);
  return found == queues().end() ? nullptr : found->second;
}

DWORD now() { return GetTickCount(); }

// Divides by WinLayerPace, a non-positive pace counting as 1: 100 ms at pace 2 gives 50000 µs, at
// pace 0.5 it gives 200000 µs.
Clock::duration paced(UINT milliseconds) {
  double pace = WinLayerPace();
  if (pace <= 0) pace = 1;
  return std::chrono::microseconds(static_cast<long long>(milliseconds * 1000.0 / pace));
}

// A null filter takes everything, -1 only messages with no window, any other handle that window or
// one of its children.
bool windowMatches(HWND window, HWND filter) {
  if (filter == nullptr) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return window == nullptr;
  return window == filter || IsChild(filter, window);
}

// 0 and 0 accept every message; otherwise the range is inclusive, so 0x100 to 0x102 takes 0x100,
// 0x101 and 0x102.
bool messageMatches(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

// Serves the messages that other threads sent to this one.
bool serveSentMessages() {
  auto queue = ownQueue();
  bool served = false;
  // Records are taken one at a time and run with the mutex released, so the procedure may post,
  // send or serve in turn; sends arriving meanwhile are picked up on the next pass.
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard<std::mutex> lock(queueMutex);
      if (queue->sent.empty()) return served;
      sent = queue->sent.front();
      queue->sent.pop_front();
      // Counted before the call so InSendMessage inside the procedure sees it.
      ++queue->sendsInProgress;
    }
    LRESULT result = 0;
    // A record whose window was destroyed before being served completes with 0 without running.
    if (!sent->target->destroyed)
      result =
          sent->task ? sent->task() : callProcedure(sent->target->handle, sent->message, sent->wParam, sent->lParam);
    // done is published under the lock that the waiting sender checks it under, so the sender
    // cannot miss the wakeup.
    std::lock_guard<std::mutex> lock(queueMutex);
    --queue->sendsInProgress;
    sent->result = result;
    sent->done = true;
    sent->sender->wake.notify_all();
    served = true;
  }
}

// Called with queueMutex held. Returns the earliest-added due timer whose window passes the
// filter; lParam carries its TIMERPROC for DispatchMessageA.
bool fetchTimer(ThreadQueue &queue, MSG *message, HWND filter, UINT first, UINT last, bool remove) {
  if (!messageMatches(WM_TIMER, first, last)) return false;
  const auto current = Clock::now();
  for (Timer &timer : queue.timers) {
    if (timer.due > current || !windowMatches(timer.window, filter)) continue;
    *message = {timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.procedure), now(), {0, 0}};
    // Rescheduling from now rather than from due makes a late timer fire once, not in a burst; a
    // peek without removal leaves it due, so it is returned again.
    if (remove) timer.due = current + paced(timer.elapse);
    return true;
  }
  return false;
}

// Turns the display's next input event for this thread into messages; false
// when there is none. One at a time, once what was posted before is taken: a
// window that captures the mouse on a press gets the release that follows.
bool routeNextInput(ThreadQueue &queue) {
  desktop::InputEvent event;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    if (queue.input.empty()) return false;
    event = queue.input.front();
    queue.input.pop_front();
  }
  // Called with the mutex released, since making messages from the event may need to take it.
  routeInput(event);
  return true;
}

// One message for the caller, or false when none is there and `wait` is false.
bool fetchMessage(MSG *message, HWND filter, UINT first, UINT last, bool remove, bool wait) {
  auto queue = ownQueue();
  // Input is routed only when no posted message matched, and the loop then restarts, so the
  // messages it produced are looked at before WM_PAINT and timers.
  for (;;) {
    serveSentMessages();
    {
      std::lock_guard<std::mutex> lock(queueMutex);
      auto &posted = queue->posted;
      // Messages whose window is gone are dropped, as nobody can receive them.
      posted.erase(std::remove_if(posted.begin(), posted.end(),
                                  [](const MSG &m) { return m.hwnd != nullptr && !IsWindow(m.hwnd); }),
                   posted.end());
      for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!windowMatches(it->hwnd, filter) || !messageMatches(it->message, first, last)) continue;
        *message = *it;
        // Erasing invalidates it, but the function returns at once.
        if (remove) posted.erase(it);
        // Only posted messages update last, and a peek without removal does too; WM_QUIT, WM_PAINT
        // and WM_TIMER leave it alone.
        queue->last = *message;
        return true;
      }
      if (queue->quitPosted && messageMatches(WM_QUIT, first, last)) {
        *message = {nullptr, WM_QUIT, static_cast<WPARAM>(queue->quitCode), 0, now(), {0, 0}};
        // A peek without removal leaves the flag set, so WM_QUIT keeps being reported.
        if (remove) queue->quitPosted = false;
        return true;
      }
    }
    if (routeNextInput(*queue)) continue;
    // WM_PAINT is made on demand, not queued, and is returned whether or not removal was asked
    // for, as long as windowNeedingPaint reports a window.
    if (messageMatches(WM_PAINT, first, last)) {
      if (HWND window = windowNeedingPaint(filter)) {
        *message = {window, WM_PAINT, 0, 0, now(), {0, 0}};
        return true;
      }
    }
    // The lock is held from here through wait_until, so a post that lands after the checks above
    // is caught by the emptiness test, and one that lands later wakes the wait.
    std::unique_lock<std::mutex> lock(queueMutex);
    if (fetchTimer(*queue, message, filter, first, last, remove)) return true;
    if (!wait) return false;
    if (!queue->sent.empty() || !queue->posted.empty() || !queue->input.empty() || queue->quitPosted) continue;
    // Sleeps until the earliest timer is due, never longer than one second.
    auto until = Clock::now() + std::chrono::seconds(1);
    for (const Timer &timer : queue->timers) until = std::min(until, timer.due);
    queue->wake.wait_until(lock, until);
  }
}

// Callers hold queueMutex.
bool post(const std::shared_ptr<ThreadQueue> &queue, const MSG &message) {
  if (!queue || !queue->alive) {
    SetLastError(1444);  // ERROR_INVALID_THREAD_ID
    return false;
  }
  queue->posted.push_back(message);
  queue->wake.notify_all();
  return true;
}

// Blocks until the window's thread has served the record and returns its result; 0 when that
// thread has no live queue, the window is or becomes destroyed while still queued, or the thread
// ends meanwhile.
LRESULT sendToOtherThread(const WindowPtr &target, UINT message, WPARAM wParam, LPARAM lParam,
                          std::function<LRESULT()> task = nullptr) {
  auto self = ownQueue();
  auto sent = std::make_shared<SentMessage>();
  *sent = {target, message, wParam, lParam, 0, false, self, std::move(task)};
  std::unique_lock<std::mutex> lock(queueMutex);
  auto receiver = queueOf(target->threadId);
  if (!receiver || !receiver->alive || target->destroyed) return 0;
  receiver->sent.push_back(sent);
  receiver->wake.notify_all();
  // Without serving its own incoming sends here, two threads sending to each other would each wait
  // forever.
  while (!sent->done) {
    if (!self->sent.empty()) {  // a thread we wait for may be sending to us
      lock.unlock();
      serveSentMessages();
      lock.lock();
      continue;
    }
    // If the record is still queued it is withdrawn and 0 returned; if the receiver already took
    // it, the sender keeps waiting until it completes.
    if (target->destroyed) {
      auto &list = receiver->sent;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == sent) {
          list.erase(it);
          return 0;
        }
    }
    // Timed, so a destruction that sends no notification is noticed within 20 ms.
    self->wake.wait_for(lock, std::chrono::milliseconds(20));
  }
  return sent->result;
}

}  // namespace

void wakeThread(DWORD threadId) {
  std::lock_guard<std::mutex> lock(queueMutex);
  if (auto queue = queueOf(threadId)) queue->wake.notify_all();
}

// The event waits until fetchMessage on that thread routes it; false when the thread has no live
// queue.
bool queueInput(DWORD threadId, const desktop::InputEvent &event) {
  std::lock_guard<std::mutex> lock(queueMutex);
  auto queue = queueOf(threadId);
  if (!queue || !queue->alive) return false;
  queue->input.push_back(event);
  queue->wake.notify_all();
  return true;
}

// Works only on the calling thread's queue: drops the window's timers and completes pending sends
// aimed at it with 0. Its posted messages stay until fetchMessage drops them once IsWindow fails.
void dropMessagesFor(HWND handle) {
  std::lock_guard<std::mutex> lock(queueMutex);
  auto queue = ownQueue();
  auto &timers = queue->timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer &t) { return t.window == handle; }),
               timers.end());
  auto &list = queue->sent;
  for (auto it = list.begin(); it != list.end();) {
    if ((*it)->target->handle == handle) {
      (*it)->done = true;
      (*it)->sender->wake.notify_all();
      it = list.erase(it);
    } else {
      ++it;
    }
  }
}

HWND focusOfThread() { return ownQueue()->focus; }
HWND activeOfThread() { return ownQueue()->active; }

void setActiveOfThread(HWND window) { ownQueue()->active = window; }

// Each field is cleared only when it names the handle.
void forgetWindowInFocus(HWND handle) {
  auto queue = ownQueue();
  if (queue->focus == handle) queue->focus = nullptr;
  if (queue->active == handle) queue->active = nullptr;
}

void setFocusOfThread(HWND window) { ownQueue()->focus = window; }

bool fetchMessageForModal(MSG *message) { return fetchMessage(message, nullptr, 0, 0, true, true); }

// Runs task directly on the window's own thread, otherwise as a WM_NULL send whose result is the
// task's; 0 when the handle is invalid or the send fails.
LRESULT runOnWindowThread(HWND handle, const std::function<LRESULT()> &task) {
  WindowPtr target = checkedWindow(handle);
  if (!target) return 0;
  if (ownedByCallingThread(*target)) return task();
  return sendToOtherThread(target, WM_NULL, 0, 0, task);
}

// Queued even from the window's own thread, so it runs at that thread's next serving point;
// nothing waits for it, its result is dropped, and it is skipped if the thread ends or the window
// is destroyed first.
void postToWindowThread(HWND handle, std::function<void()> task) {
  WindowPtr target = windowOf(handle);
  if (!target) return;
  auto sent = std::make_shared<SentMessage>();
  *sent = {target, WM_NULL, 0, 0, 0, false, ownQueue(), [work = std::move(task)] {
             work();
             return LRESULT{0};
           }};
  std::lock_guard<std::mutex> lock(queueMutex);
  auto receiver = queueOf(target->threadId);
  if (!receiver || !receiver->alive) return;
  receiver->sent.push_back(sent);
  receiver->wake.notify_all();
}

void serveSentMessagesNow() { serveSentMessages(); }

// Making the queue early lets posts from other threads succeed before this thread first fetches.
void ensureThreadQueue() { ownQueue(); }

}  // namespace winlayer::user32

using namespace winlayer::user32;

// -1 for a null MSG or a handle that is neither null, -1 nor a live window; otherwise 0 once
// WM_QUIT is taken, 1 for anything else.
BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT first, UINT last) {
  if (message == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // Waiting for a window that does not exist would never end.
  if (window != nullptr && window != reinterpret_cast<HWND>(-1) && !checkedWindow(window)) return -1;
  fetchMessage(message, window, first, last, true, true);
  return message->message != WM_QUIT;
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
  if (message == nullptr) return FALSE;
  // Only the PM_REMOVE bit is looked at.
  return fetchMessage(message, window, first, last, (remove & PM_REMOVE) != 0, false);
}

BOOL WINAPI WaitMessage(void) {
  MSG message;
  // Blocks until something is there without removing it, serving sent messages meanwhile; the next
  // GetMessage takes it.
  fetchMessage(&message, nullptr, 0, 0, false, true);
  return TRUE;
}

BOOL WINAPI TranslateMessage(const MSG *message) {
  if (message == nullptr || message->message != WM_KEYDOWN) return FALSE;
  // Keys with a character post it, as the keyboard layout would.
  const WPARAM key = message->wParam;
  // Letters give their uppercase character whatever the shift state, as their key codes equal it;
  // digits, space, return, backspace, tab and escape also share their character codes.
  char character = 0;
  // Display keys carry the character in bits 16 to 23 of lParam.
  if (message->lParam & kKeyFromDisplay)
    character = static_cast<char>((message->lParam >> 16) & 0xFF);
  else if (key >= 'A' && key <= 'Z')
    character = static_cast<char>(key);
  else if (key >= '0' && key <= '9')
    character = static_cast<char>(key);
  else if (key == VK_SPACE || key == VK_RETURN || key == VK_BACK || key == VK_TAB || key == VK_ESCAPE)
    character = static_cast<char>(key);
  if (character == 0) return FALSE;
  WindowPtr target = checkedWindow(message->hwnd);
  if (!target) return FALSE;
  // The character comes next, before whatever input followed the key.
  std::lock_guard<std::mutex> lock(queueMutex);
  auto queue = queueOf(target->threadId);
  if (!queue || !queue->alive) return FALSE;
  // The cast through unsigned char keeps a character such as 0xE9 at 0xE9 rather than
  // sign-extending it.
  queue->posted.push_front(
      {message->hwnd, WM_CHAR, static_cast<unsigned char>(character), message->lParam, now(), {0, 0}});
  queue->wake.notify_all();
  return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG *message) {
  if (message == nullptr) return 0;
  // A timer with a TIMERPROC calls it with the message time and skips the window procedure.
  if (message->message == WM_TIMER && message->lParam != 0) {
    reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam, message->time);
    return 0;
  }
  // Recorded before the menu check so key state stays current for keys an open menu consumes.
  if (message->message == WM_KEYDOWN || message->message == WM_KEYUP)
    setKeyDown(message->wParam, message->message == WM_KEYDOWN);
  if (menuTakesMessage(*message)) return 0;  // an open menu has the keyboard and the mouse
  if (message->hwnd == nullptr) return 0;
  if (message->message == WM_PAINT) {
    paintNow(message->hwnd);
    return 0;
  }
  return callProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr) return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
  if (window == HWND_BROADCAST) {
    // Individual results are ignored; broadcast always reports TRUE.
    for (HWND top : topLevelWindows()) PostMessageA(top, message, wParam, lParam);
    return TRUE;
  }
  WindowPtr target = checkedWindow(window);
  if (!target) return FALSE;
  // post fails while the target thread has no queue, so posting to one's own window creates it
  // first; posts to a thread that has none fail with error 1444.
  if (ownedByCallingThread(*target)) ownQueue();
  POINT cursor{};  // where the pointer was, as GetMessagePos tells
  GetCursorPos(&cursor);
  std::lock_guard<std::mutex> lock(queueMutex);
  return post(queueOf(target->threadId), {window, message, wParam, lParam, now(), cursor});
}

BOOL WINAPI PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (threadId == GetCurrentThreadId()) ownQueue();
  std::lock_guard<std::mutex> lock(queueMutex);
  return post(queueOf(threadId), {nullptr, message, wParam, lParam, now(), {0, 0}});
}

// Only the caller's own queue is touched, so nobody needs waking; the next fetch sees the flag.
void WINAPI PostQuitMessage(int exitCode) {
  auto queue = ownQueue();
  std::lock_guard<std::mutex> lock(queueMutex);
  queue->quitPosted = true;
  queue->quitCode = exitCode;
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    for (HWND top : topLevelWindows()) SendMessageA(top, message, wParam, lParam);
    return 0;
  }
  WindowPtr target = checkedWindow(window);
  if (!target) return 0;
  // On the window's own thread the procedure is called directly, so no pending sent messages are
  // served first.
  if (ownedByCallingThread(*target)) return callProcedure(window, message, wParam, lParam);
  return sendToOtherThread(target, message, wParam, lParam);
}

BOOL WINAPI InSendMessage(void) {
  auto queue = ownQueue();
  std::lock_guard<std::mutex> lock(queueMutex);
  return queue->sendsInProgress > 0;
}

DWORD WINAPI GetMessagePos(void) {
  const MSG &last = ownQueue()->last;
  // MAKELONG keeps the low 16 bits of each: x 300 and y 200 give 0x00C8012C, and x -1 becomes
  // 0xFFFF.
  return static_cast<DWORD>(MAKELONG(last.pt.x, last.pt.y));
}

LONG WINAPI GetMessageTime(void) { return static_cast<LONG>(ownQueue()->last.time); }

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  if (window != nullptr) {
    WindowPtr target = checkedWindow(window);
    if (!target) return 0;
    // The timer is stored in the calling thread's queue, so only the window's own thread may set
    // it.
    if (!ownedByCallingThread(*target)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  // Intervals below 10 ms, including 0, become 10.
  if (elapse < 10) elapse = 10;
  auto queue = ownQueue();
  std::lock_guard<std::mutex> lock(queueMutex);
  // Thread timers ignore the id passed in and get a fresh one, so they never replace a timer; a
  // window timer with the same window and id is replaced and restarted.
  if (window == nullptr) id = nextTimerId++;
  for (Timer &timer : queue->timers) {
    if (timer.window == window && timer.id == id) {
      timer = {window, id, elapse, procedure, Clock::now() + paced(elapse)};
      // Window timers report 1, thread timers their new id, which KillTimer needs together with a
      // null window.
      return window != nullptr ? 1 : id;
    }
  }
  queue->timers.push_back({window, id, elapse, procedure, Clock::now() + paced(elapse)});
  queue->wake.notify_all();
  return window != nullptr ? 1 : id;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
  auto queue = ownQueue();
  std::lock_guard<std::mutex> lock(queueMutex);
  auto &timers = queue->timers;
  // Only the calling thread's timers are searched, matching window and id exactly.
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->window == window && it->id == id) {
      timers.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
