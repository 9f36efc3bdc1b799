/*
 * Checks that layer threads report their exit codes through waits, that registered hooks run once
 * around every thread, that ExitThread and _beginthread work, that an auto-reset event lets a
 * single wait through, and that the pace factor compresses Sleep.
 */
#include <process.h>
#include <winlayer/layer.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {
std::atomic<int> attaches{0};
std::atomic<int> detaches{0};
void onAttach() { attaches++; }
void onDetach() { detaches++; }

DWORD WINAPI returnsSeven(LPVOID) { return 7; }
DWORD WINAPI exitsWithNine(LPVOID) { ExitThread(9); }
}  // namespace

TEST(Threads, WaitGivesExitCodeAndHooksRunAroundEveryThread) {
  // Registration only appends, so registering again when this body runs a second time in the same
  // process would double every count.
  static bool registered = false;
  if (!registered) WinLayerAddThreadHooks(onAttach, onDetach);
  registered = true;
  // The counters are global and see threads from other tests, so only the change during this test
  // is compared.
  const int attachesBefore = attaches, detachesBefore = detaches;
  HANDLE thread = CreateThread(nullptr, 0, returnsSeven, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(CloseHandle(thread));
  // The detach hook runs before the thread's object is signalled, so both counts are final once
  // the wait has returned.
  EXPECT_EQ(attaches - attachesBefore, 1);
  EXPECT_EQ(detaches - detachesBefore, 1);
  // CloseHandle removed the object, so the handle no longer names anything to wait on.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
}

TEST(Threads, ExitThreadEndsTheThreadWithItsCode) {
  HANDLE thread = CreateThread(nullptr, 0, exitsWithNine, nullptr, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 9u);
  CloseHandle(thread);
}

TEST(Threads, BeginThreadRunsTheFunction) {
  static std::atomic<int> ran{0};
  static int five = 5;
  // The lambda captures nothing so that it converts to a plain function pointer, which is why ran
  // and five are static; five must outlive the thread.
  uintptr_t handle = _beginthread([](void *value) { ran = *static_cast<int *>(value); }, 0, &five);
  ASSERT_NE(handle, static_cast<uintptr_t>(-1));
  // The value from _beginthread is the layer's handle, so it can be waited on directly.
  WaitForSingleObject(reinterpret_cast<HANDLE>(handle), 5000);
  EXPECT_EQ(ran, 5);
}

TEST(Events, AutoResetEventReleasesOneWait) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 10), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 10), static_cast<DWORD>(WAIT_OBJECT_0));
  // The successful wait consumed the signal of the auto-reset event, so the next wait times out.
  EXPECT_EQ(WaitForSingleObject(event, 10), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(event);
}

TEST(Time, PaceCompressesSleepAndTicksMoveForward) {
  const double previous = WinLayerPace();
  WinLayerSetPace(100);
  DWORD before = GetTickCount();
  // At pace 100 a 1000 ms sleep lasts 1000 / 100 = 10 real ms, while the tick count runs 100 times
  // faster, so it still advances by about 1000.
  Sleep(1000);  // ten real milliseconds
  DWORD after = GetTickCount();
  // The previous pace is restored before the checks, so later tests run at normal speed.
  WinLayerSetPace(previous);
  EXPECT_GE(after - before, 900u);
  EXPECT_LT(after - before, 60000u);
}
