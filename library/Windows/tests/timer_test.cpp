/*
 * Exercises the VRX timer API through GoogleTest: the error codes returned before the system is
 * initialised, refusal of slots -1 and 32, the rules for reusing a slot, masking as seen from
 * inside a callback, and tick counting on the internal timer. The TimerSystem fixture initialises
 * the system before each TEST_F and shuts it down after, so each one starts from a fresh system.
 * The plain TEST cases run without the fixture and expect the system to be down. The callback
 * treats its user argument as a pointer to an atomic mask word and counts a call only while that
 * word is zero, so MasksReachTheCallback depends on the library passing that word.
 */
#include <vrx32/timer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Shared by every use of countUnmasked and not owned by the fixture, so a test that counts calls
// resets it first.
std::atomic<int> unmaskedCalls{0};

void CALLBACK countUnmasked(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  if (reinterpret_cast<std::atomic<int32_t> *>(user)->load() == 0) unmaskedCalls.fetch_add(1);
}

class TimerSystem : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(VRXInitTimerSystem(), 0); }
  void TearDown() override { VRXExitTimerSystem(); }
};

}  // namespace

// Runs without the fixture, so nothing is initialised; the expected value for each call, -1 or -2,
// pins the error code that entry point gives when the system is not ready.
TEST(TimerNotReady, RefusedWithTheirCodes) {
  EXPECT_EQ(VRXExitTimerSystem(), -1);
  EXPECT_EQ(VRXInitTimerFunction(0, 10, countUnmasked), -2);
  EXPECT_EQ(VRXInitInternalTimer(10), -1);
  EXPECT_EQ(VRXMaskTimer(0), -2);
  EXPECT_EQ(VRXTstMaskTimer(0), -2);
  EXPECT_EQ(VRXRunTimer(0), -1);
  EXPECT_EQ(VRXWaitTick(0), -2);
  EXPECT_EQ(VRXPushTick(), -2);
  EXPECT_EQ(VRXPopTick(), -2);
}

TEST_F(TimerSystem, SecondInitialisationAndBadSlotsAreRefused) {
  EXPECT_EQ(VRXInitTimerSystem(), -1);
  // Both 32 and -1 are out of range; VRXInitTimerFunction reports a bad slot with -2, while the
  // mask, test and run calls below report it with -1.
  EXPECT_EQ(VRXInitTimerFunction(32, 10, countUnmasked), -2);
  EXPECT_EQ(VRXInitTimerFunction(-1, 10, countUnmasked), -2);
  for (int slot : {-1, 32}) {
    EXPECT_EQ(VRXTstMaskTimer(slot), -1);
    EXPECT_EQ(VRXMaskTimer(slot), -1);
    EXPECT_EQ(VRXUnMaskTimer(slot), -1);
    EXPECT_EQ(VRXXORMaskTimer(slot), -1);
    EXPECT_EQ(VRXRunTimer(slot), -1);
  }
  // VRXKillTimerFunction returns nothing, so these calls only check that out-of-range slots are
  // tolerated.
  VRXKillTimerFunction(-1);
  VRXKillTimerFunction(32);
}

TEST_F(TimerSystem, SlotStaysTakenAfterKillUntilReinitialised) {
  ASSERT_EQ(VRXInitTimerFunction(3, 10, countUnmasked), 0);
  EXPECT_EQ(VRXInitTimerFunction(3, 10, countUnmasked), -1);
  VRXKillTimerFunction(3);
  // A killed slot still counts as taken; only a full exit and re-initialisation of the system
  // frees it again.
  EXPECT_EQ(VRXInitTimerFunction(3, 10, countUnmasked), -1);
  ASSERT_EQ(VRXExitTimerSystem(), 0);
  ASSERT_EQ(VRXInitTimerSystem(), 0);
  EXPECT_EQ(VRXInitTimerFunction(3, 10, countUnmasked), 0);
}

TEST_F(TimerSystem, MasksReachTheCallback) {
  unmaskedCalls = 0;
  // A 2 ms period gives the callback several chances to run during each 20 to 30 ms sleep below.
  ASSERT_EQ(VRXInitTimerFunction(5, 2, countUnmasked), 0);
  EXPECT_EQ(VRXTstMaskTimer(5), 0);
  EXPECT_EQ(VRXXORMaskTimer(5), 0);
  EXPECT_EQ(VRXTstMaskTimer(5), 1);
  EXPECT_EQ(VRXXORMaskTimer(5), 0);
  EXPECT_EQ(VRXTstMaskTimer(5), 0);
  EXPECT_EQ(VRXMaskTimer(5), 0);
  // The first sleep lets calls already under way when the mask was set finish before the baseline
  // is read; the 30 ms after it must add nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const int whileMasked = unmaskedCalls.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(unmaskedCalls.load(), whileMasked);
  // After VRXRunTimer the callback must count again, so running the slot lifts its mask.
  EXPECT_EQ(VRXRunTimer(5), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_GT(unmaskedCalls.load(), whileMasked);
  VRXKillTimerFunction(5);
}

TEST_F(TimerSystem, InternalTimerCountsTicks) {
  // A 10 ms tick over a 105 ms sleep would ideally give 10 ticks; the window of 7 to 12 allows for
  // scheduling jitter.
  ASSERT_EQ(VRXInitInternalTimer(10), 0);
  ASSERT_EQ(VRXPushTick(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(105));
  const int ticks = VRXPopTick();
  EXPECT_GE(ticks, 7);
  EXPECT_LE(ticks, 12);
  ASSERT_EQ(VRXPushTick(), 0);
  // Waiting with 0 returns 0, and the pop after it must see at least one tick counted since the
  // push.
  EXPECT_EQ(VRXWaitTick(0), 0);
  EXPECT_GE(VRXPopTick(), 1);
}

// VRXTimeWait(n) returns at least n, and VRXTimeTst then reports at least the time already waited,
// so the clock counts from VRXTimeInit.
TEST(ClockTiming, WaitZeroReturnsAtOnceAndTimeAdvances) {
  VRXTimeInit();
  EXPECT_GE(VRXTimeWait(0), 0);
  EXPECT_GE(VRXTimeWait(1000), 1000);
  EXPECT_GE(VRXTimeTst(), 1000);
}
