// Message queues with real threads: posting and quitting, timers, and
// SendMessage across threads, which must be served while the receiver
// waits for messages and must return 0 when the window goes away.
#include <atomic>
#include <chrono>
#include <thread>

#include "window_test_support.h"

namespace {

using namespace user32_tests;
using namespace std::chrono_literals;

// Tests the thread message queue with real threads: the order of posted messages and thread
// messages ahead of WM_QUIT, timers delivered as messages and as callbacks, broadcast posts, and
// SendMessageA from another thread. All answering windows share one class whose procedure returns
// twice the wParam of kAsk. So a cross-thread send of 21 yields 42 only when the receiving thread
// actually serves it. Most tests drain leftover messages first, so earlier posts do not reach
// their queues.
constexpr UINT kAsk = WM_APP + 1;

LRESULT CALLBACK AnsweringProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Doubling lets the caller tell a served send from the 0 returned when nobody serves it: 21
  // gives 42.
  if (message == kAsk) return static_cast<LRESULT>(wParam * 2);
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeAnsweringWindow() {
  // The static initializer registers the class once per process. Later calls reuse that result,
  // and the EXPECT still reports a failed registration on every call.
  static bool registered = [] {
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = AnsweringProcedure;
    description.lpszClassName = "Answering";
    return RegisterClassExA(&description) != 0;
  }();
  EXPECT_TRUE(registered);
  // The window belongs to the thread that calls this function, which is what the creator thread
  // below relies on.
  return CreateWindowExA(0, "Answering", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST(Messages, PostedInOrderThenQuit) {
  drainMessages();
  HWND window = makeAnsweringWindow();
  PostMessageA(window, WM_APP + 2, 1, 0);
  // A thread message with no window goes into the same queue and must come out between the two
  // window messages.
  PostThreadMessageA(GetCurrentThreadId(), WM_APP + 3, 2, 0);
  PostMessageA(window, WM_APP + 4, 3, 0);
  PostQuitMessage(9);
  MSG message;
  // The peek filters to WM_APP + 4 without removing it, so the GetMessageA loop still sees all
  // three messages in order.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_APP + 4, WM_APP + 4, PM_NOREMOVE));  // a range picks it out
  EXPECT_EQ(message.wParam, 3u);
  const UINT expected[] = {WM_APP + 2, WM_APP + 3, WM_APP + 4};
  for (UINT wanted : expected) {
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, wanted);
  }
  // GetMessageA returns FALSE for WM_QUIT, and wParam carries the 9 given to PostQuitMessage.
  EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));  // the quit comes after what was posted
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 9u);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(window);
}

std::atomic<int> timerCalls{0};
void CALLBACK CountingTimer(HWND, UINT, UINT_PTR, DWORD) { ++timerCalls; }

TEST(Messages, TimersArriveUntilKilled) {
  drainMessages();
  HWND window = makeAnsweringWindow();
  // A window timer with no callback arrives as WM_TIMER, with the timer id 5 in wParam.
  ASSERT_NE(SetTimer(window, 5, 10, nullptr), 0u);
  MSG message;
  ASSERT_TRUE(GetMessageA(&message, window, WM_TIMER, WM_TIMER));
  EXPECT_EQ(message.wParam, 5u);
  EXPECT_TRUE(KillTimer(window, 5));
  // Killing the same timer a second time fails, because it no longer exists.
  EXPECT_FALSE(KillTimer(window, 5));

  timerCalls = 0;
  // With no window, the id argument is ignored here and the returned id is the one KillTimer
  // needs.
  UINT_PTR id = SetTimer(nullptr, 0, 10, CountingTimer);
  ASSERT_NE(id, 0u);
  while (timerCalls < 2 && GetMessageA(&message, nullptr, 0, 0)) DispatchMessageA(&message);
  EXPECT_TRUE(KillTimer(nullptr, id));
  DestroyWindow(window);
}

TEST(Messages, SendFromAnotherThreadIsServedWhileWaiting) {
  drainMessages();
  HWND window = makeAnsweringWindow();
  std::atomic<LRESULT> answer{-1};
  std::thread worker([&] {
    // The worker blocks until the main thread's GetMessageA serves the send, then posts WM_APP + 9
    // to end the main loop.
    answer = SendMessageA(window, kAsk, 21, 0);
    PostMessageA(window, WM_APP + 9, 0, 0);
  });
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) && message.message != WM_APP + 9) DispatchMessageA(&message);
  worker.join();
  EXPECT_EQ(answer, 42);
  DestroyWindow(window);
}

TEST(Messages, SendReturnsZeroWhenTheWindowGoesAway) {
  HWND window = makeAnsweringWindow();
  std::atomic<bool> returned{false};
  std::atomic<LRESULT> answer{-1};
  std::thread worker([&] {
    answer = SendMessageA(window, kAsk, 21, 0);  // this thread does not pump: the send waits
    returned = true;
  });
  // After 50 ms the worker must still be blocked, which shows the send waits for an unpumped
  // receiver.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(returned);
  // Destroying the window on its own thread must release the waiting sender with a result of 0.
  DestroyWindow(window);
  worker.join();
  EXPECT_EQ(answer, 0);

  // A window whose thread has ended answers nothing either.
  HWND orphan = nullptr;
  // The creator thread ends right after creating the window, which leaves a window whose thread is
  // gone.
  std::thread creator([&] { orphan = makeAnsweringWindow(); });
  creator.join();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(SendMessageA(orphan, kAsk, 1, 0), 0);
  // The one-second limit shows the send returns without waiting for a thread that no longer
  // exists.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST(Messages, BroadcastReachesEveryTopLevelWindow) {
  drainMessages();
  HWND first = makeAnsweringWindow();
  HWND second = makeAnsweringWindow();
  // The broadcast reaches every top-level window, but reached counts only the two windows made
  // here, so windows left by other tests do not affect the total.
  ASSERT_TRUE(PostMessageA(HWND_BROADCAST, WM_APP + 5, 0, 0));
  int reached = 0;
  MSG message;
  while (PeekMessageA(&message, nullptr, WM_APP + 5, WM_APP + 5, PM_REMOVE))
    reached += message.hwnd == first || message.hwnd == second;
  EXPECT_EQ(reached, 2);
  DestroyWindow(first);
  DestroyWindow(second);
}

}  // namespace
