/*
 * Tests the multimedia timer functions: capability and period range checks, timeGetTime against
 * GetTickCount and the layer's pace, and timer events from timeSetEvent. Callbacks run on another
 * thread and count into atomics whose addresses travel as the user value, so the test thread
 * sleeps and then reads those counts. Tests that raise the pace with WinLayerSetPace set it back
 * to 1 before checking, so later tests run at normal speed.
 */
#include <mmsystem.h>
#include <windows.h>
#include <winlayer/layer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Adds one to the std::atomic<int> whose address is the user value.
void CALLBACK countCall(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<std::atomic<int> *>(user)->fetch_add(1);
}

// Written by the callback on the timer thread and read by the test thread, hence atomic. result
// starts at MMSYSERR_ERROR, so a callback that never ran cannot pass as success.
struct SelfKill {
  std::atomic<UINT> id{0};
  std::atomic<int> calls{0};
  std::atomic<MMRESULT> result{MMSYSERR_ERROR};
};

void CALLBACK killItself(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto *state = reinterpret_cast<SelfKill *>(user);
  state->calls.fetch_add(1);
  state->result = timeKillEvent(id);
}

// Sleeps 30 ms before counting, so a kill made during the sleep has to wait for the count.
void CALLBACK slowCall(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  reinterpret_cast<std::atomic<int> *>(user)->fetch_add(1);
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

TEST(TimerCaps, RangeAndBadArguments) {
  TIMECAPS caps{};
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_GE(caps.wPeriodMax, caps.wPeriodMin);
  // A null pointer or a size smaller than TIMECAPS is refused.
  EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), static_cast<MMRESULT>(TIMERR_NOCANDO));
  EXPECT_EQ(timeGetDevCaps(&caps, 4), static_cast<MMRESULT>(TIMERR_NOCANDO));

  EXPECT_EQ(timeBeginPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
  // 0 and wPeriodMax + 1 lie just outside the range timeGetDevCaps reports.
  EXPECT_EQ(timeBeginPeriod(0), static_cast<MMRESULT>(TIMERR_NOCANDO));
  EXPECT_EQ(timeEndPeriod(caps.wPeriodMax + 1), static_cast<MMRESULT>(TIMERR_NOCANDO));
}

TEST(TimerClock, CountsMillisecondsAtTheLayersPace) {
  const DWORD tickBefore = GetTickCount();
  const DWORD before = timeGetTime();
  // Both calls read one clock, so a tick count taken first can never be later.
  EXPECT_LE(tickBefore, before);
  sleepMs(50);
  const DWORD after = timeGetTime();
  EXPECT_GE(after - before, 50u);
  EXPECT_LE(after, GetTickCount());

  // At pace 10 the clock runs ten times fast, so 30 ms of real sleep must show as at least 300 ms.
  WinLayerSetPace(10);
  const DWORD fastStart = timeGetTime();
  sleepMs(30);
  const DWORD fastElapsed = timeGetTime() - fastStart;
  WinLayerSetPace(1);
  EXPECT_GE(fastElapsed, 300u);
}

TEST(TimerEvents, RefusesWhatCannotRun) {
  std::atomic<int> calls{0};
  const auto user = reinterpret_cast<DWORD_PTR>(&calls);
  // Refused cases: a null callback, a zero delay, and a kind with a bit other than TIME_PERIODIC.
  // Id 0 and an id never handed out are unknown to timeKillEvent.
  EXPECT_EQ(timeSetEvent(10, 10, nullptr, 0, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(0, 0, countCall, user, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(10, 10, countCall, user, 0x10), 0u);
  EXPECT_EQ(timeKillEvent(0), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
  EXPECT_EQ(timeKillEvent(123456), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

TEST(TimerEvents, PeriodicRunsAtItsPaceUntilKilled) {
  using std::chrono::milliseconds;
  using std::chrono::steady_clock;
  std::atomic<int> calls{0};
  const auto start = steady_clock::now();
  const UINT id = timeSetEvent(10, 10, countCall, reinterpret_cast<DWORD_PTR>(&calls), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  // Calls are due at whole periods from the start and a late wake-up catches
  // up, so the 20th call comes 200 ms after the start: never before, and on
  // a busy machine only a little after; at half the rate it would take 400.
  while (calls.load() < 20 && steady_clock::now() - start < milliseconds(2000)) sleepMs(1);
  const auto reached = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count();
  EXPECT_GE(reached, 200);
  EXPECT_LT(reached, 350);
  sleepMs(25);
  EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(TIMERR_NOERROR));
  const auto elapsed = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start).count();
  const int counted = calls.load();
  // Calls fall due at 10, 20, ... ms, so at most elapsed / 10 can have run, plus one for rounding.
  // After the kill the count must stay still, and a second kill of the same id fails.
  EXPECT_LE(counted, elapsed / 10 + 1);
  sleepMs(40);
  EXPECT_EQ(calls.load(), counted);
  EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

TEST(TimerEvents, OneShotRunsOnceAndEventsGetDistinctIds) {
  std::atomic<int> once{0};
  std::atomic<int> other{0};
  // The 500 ms event is killed long before it is due, so its counter stays 0, while the 5 ms event
  // calls exactly once within 60 ms.
  const UINT first = timeSetEvent(5, 1, countCall, reinterpret_cast<DWORD_PTR>(&once), TIME_ONESHOT);
  const UINT second = timeSetEvent(500, 1, countCall, reinterpret_cast<DWORD_PTR>(&other), TIME_ONESHOT);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  sleepMs(60);
  EXPECT_EQ(once.load(), 1);
  EXPECT_EQ(timeKillEvent(second), static_cast<MMRESULT>(TIMERR_NOERROR));
  EXPECT_EQ(other.load(), 0);
}

TEST(TimerEvents, PaceCompressesPeriods) {
  WinLayerSetPace(10);
  std::atomic<int> calls{0};
  const UINT id = timeSetEvent(100, 100, countCall, reinterpret_cast<DWORD_PTR>(&calls), TIME_PERIODIC);
  // At pace 10 the 100 ms period becomes 10 ms, so about ten calls fit in 105 ms. The range 5 to
  // 11 allows for a slow machine.
  sleepMs(105);
  timeKillEvent(id);
  WinLayerSetPace(1);
  EXPECT_GE(calls.load(), 5);
  EXPECT_LE(calls.load(), 11);
}

TEST(TimerEvents, CallbackMayKillItsOwnEvent) {
  SelfKill state;
  // The callback kills its event on its first call. That kill succeeds from the timer thread
  // itself, and no second call follows within 50 ms.
  state.id = timeSetEvent(2, 1, killItself, reinterpret_cast<DWORD_PTR>(&state), TIME_PERIODIC);
  ASSERT_NE(state.id.load(), 0u);
  sleepMs(50);
  EXPECT_EQ(state.calls.load(), 1);
  EXPECT_EQ(state.result.load(), static_cast<MMRESULT>(TIMERR_NOERROR));
}

TEST(TimerEvents, KillWaitsForARunningCallback) {
  std::atomic<int> calls{0};
  const UINT id = timeSetEvent(1, 1, slowCall, reinterpret_cast<DWORD_PTR>(&calls), TIME_PERIODIC);
  sleepMs(10);  // the first callback is now sleeping inside
  // timeKillEvent returns only after the sleeping callback has counted, so counted already
  // includes that call and stays the same afterwards.
  EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(TIMERR_NOERROR));
  const int counted = calls.load();
  EXPECT_GE(counted, 1);
  sleepMs(60);
  EXPECT_EQ(calls.load(), counted);
}
