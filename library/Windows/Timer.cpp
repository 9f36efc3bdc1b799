// Timer slots over the multimedia timers, their masks and the tick counter
// driven by slot 0. Callbacks run on the platform's timer thread: the masks
// and the tick counter are atomics, the table is changed by the caller only.
#include <vrx32/report.h>
#include <vrx32/strings.h>
#include <vrx32/timer.h>

#include <atomic>
#include <cstdint>
#include <ctime>

namespace {

const char *const module = "Windows/Timer";
constexpr int lineAlreadyReady = 41;
constexpr int lineNoTimer = 47;
constexpr int lineBadSlotStart = 70;
constexpr int lineStartFailed = 96;
constexpr int lineKillNotReady = 110;
constexpr int lineKillBadSlot = 121;
constexpr int lineInternalFailed = 140;
constexpr int lineExitNotReady = 153;
constexpr int lineMaskNotReady = 180;
constexpr int lineMaskBadSlot = 184;
constexpr int lineTickNotReady = 230;

constexpr int slotCount = 32;
constexpr int randomCount = 1024;

// One record per timer slot. runningCallback is non-null only while a multimedia timer started for
// this slot is running.
struct TimerSlot {
  int32_t period;
  int32_t active;
  UINT timerId;
  // Its address is handed to the callback as its user data, so a slot's callback receives that
  // slot's mask.
  std::atomic<int32_t> mask;
  LPTIMECALLBACK callback;
  LPTIMECALLBACK runningCallback;
};

int timer_ready = 0;
TIMECAPS timer_caps;
// The period used by slots started with a period of 0 or less.
UINT timer_resolution = 1;
TimerSlot timer_slots[slotCount];
// The id of the most recently started timer, which VRXExitTimerSystem kills directly.
UINT last_timer_id = 0;
std::atomic<uint32_t> tick_count{0};
// The snapshot taken by VRXPushTick and read by VRXPopTick.
uint32_t pushed_tick = 0;
clock_t clock_start = 0;
DWORD random_table[randomCount];

int lastError() { return static_cast<int>(GetLastError()); }

bool badSlot(int slot) { return slot < 0 || slot >= slotCount; }

// Becomes slot 0's callback through VRXInitInternalTimer; each period adds one tick.
void CALLBACK internalTimer(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { tick_count.fetch_add(1); }

// The checks shared by the mask calls: -2 when not ready, -1 for a bad slot, else 0.
int checkMaskCall(int slot, const char *label, const char *badSlotMessage) {
  if (timer_ready != 1) {
    VRXWarningex(module, lineMaskNotReady, label, "You need to call  the TimerSystem before.", lastError());
    return -2;
  }
  if (badSlot(slot)) {
    VRXWarningex(module, lineMaskBadSlot, label, badSlotMessage, lastError());
    return -1;
  }
  return 0;
}

bool tickNotReady(const char *label) {
  if (timer_ready == 1) return false;
  VRXWarningex(module, lineTickNotReady, label, "You need to call  the TimerSystem before.", lastError());
  return true;
}

}  // namespace

int VRXInitTimerSystem(void) {
  if (timer_ready == 1) {
    VRXWarningex(module, lineAlreadyReady, "VRXInitTimerFunction", "TimerSystem is already initialized.", lastError());
    return -1;
  }
  timer_caps = TIMECAPS{};
  // A failure here only warns; the clamp below still runs on the zeroed caps.
  if (timeGetDevCaps(&timer_caps, sizeof timer_caps) == TIMERR_NOCANDO)
    VRXWarningex(module, lineNoTimer, "VRXInitTimer", "MM timer not found - can't initialize TimerSystem.",
                 lastError());
  // For example, wPeriodMin 0 is raised to 1, and with wPeriodMax 1000000 the resolution stays 1.
  UINT minimum = timer_caps.wPeriodMin > 1 ? timer_caps.wPeriodMin : 1;
  timer_resolution = minimum < timer_caps.wPeriodMax ? minimum : timer_caps.wPeriodMax;
  // Every slot is cleared, so each later start finds a free slot.
  for (TimerSlot &slot : timer_slots) {
    slot.period = 0;
    slot.active = 0;
    slot.timerId = 0;
    slot.mask = 0;
    slot.callback = nullptr;
    slot.runningCallback = nullptr;
  }
  for (DWORD &value : random_table) value = VRXRnd(1, 2048);
  timer_ready = 1;
  return 0;
}

int VRXInitTimerFunction(int slot, int period, LPTIMECALLBACK callback) {
  // Both the not-ready case and a bad slot number get the same warning and return -2.
  if (timer_ready != 1 || badSlot(slot)) {
    VRXWarningex(module, lineBadSlotStart, "VRXInitTimerFunction", "Timer already initialized", lastError());
    return -2;
  }
  TimerSlot &entry = timer_slots[slot];
  // VRXKillTimerFunction clears only runningCallback, so a killed slot still returns -1 here until
  // VRXInitTimerSystem resets the table.
  if (entry.callback != nullptr) return -1;
  entry.period = period;
  entry.active = 1;
  entry.callback = callback;
  // A positive period serves as both delay and resolution in milliseconds; for example, 10 fires
  // every 10 ms, and 0 falls back to timer_resolution.
  const UINT resolution = period > 0 ? static_cast<UINT>(period) : timer_resolution;
  timeBeginPeriod(resolution);
  entry.mask = 0;
  const UINT id = timeSetEvent(resolution, resolution, callback, reinterpret_cast<DWORD_PTR>(&entry.mask),
                               TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  // When timeSetEvent fails, the slot keeps its callback and active flag, and 0 is still returned;
  // the warning is the only sign.
  if (id != 0) {
    entry.timerId = id;
    last_timer_id = id;
    entry.runningCallback = callback;
  } else {
    VRXWarningex(module, lineStartFailed, "VRXInitTimerFunction", "Could not start timer.", lastError());
  }
  return 0;
}

void VRXKillTimerFunction(int slot) {
  if (timer_ready != 1) {
    VRXWarningex(module, lineKillNotReady, "VRXKillTimerFunction",
                 "You need to initialize the TimerSystem by calling VRXInitTimerFunction first.", lastError());
    return;
  }
  // Only slots with a running timer are killed. Any other slot number, including a slot never
  // started, gets the bad-number warning.
  if (!badSlot(slot) && timer_slots[slot].timerId != 0 && timer_slots[slot].runningCallback != nullptr) {
    timeKillEvent(timer_slots[slot].timerId);
    timer_slots[slot].timerId = 0;
    timer_slots[slot].runningCallback = nullptr;
    return;
  }
  VRXWarningex(module, lineKillBadSlot, "VRXKillTimerFunction", "Bad Timer number.", lastError());
}

int VRXInitInternalTimer(int period) {
  if (timer_ready != 1) return -1;
  // The counter is reset before slot 0 starts, so ticks are counted from zero.
  tick_count = 0;
  // Slot 0 must be free; if it already holds a callback, the start returns -1 and an error is
  // reported.
  if (VRXInitTimerFunction(0, period, internalTimer) != 0)
    VRXErrorex(module, lineInternalFailed, "VRXInternalTimer", "Can't run internal_timer", lastError());
  timer_slots[0].mask = 0;
  return 0;
}

int VRXExitTimerSystem(void) {
  if (timer_ready != 1) {
    VRXWarningex(module, lineExitNotReady, "VRXExitTimerSystem",
                 "You can't Exit the Timer system without having initialized first !", lastError());
    return -1;
  }
  // After this, the slot loop warns once for each slot that has no running timer.
  timeKillEvent(last_timer_id);
  timeEndPeriod(timer_resolution);
  for (int slot = 0; slot < slotCount; ++slot) VRXKillTimerFunction(slot);
  timer_ready = 0;
  return 0;
}

int VRXTstMaskTimer(int slot) {
  const int refused = checkMaskCall(slot, "VRXTstMaskTimer", "Bad timer number.");
  return refused != 0 ? refused : timer_slots[slot].mask.load();
}

int VRXMaskTimer(int slot) {
  const int refused = checkMaskCall(slot, "VRXMaskTimer", "Bad Timer number.");
  if (refused == 0) timer_slots[slot].mask = 1;
  return refused;
}

int VRXUnMaskTimer(int slot) {
  const int refused = checkMaskCall(slot, "VRXUnMaskTimer", "Bad Timer number.");
  if (refused == 0) timer_slots[slot].mask = 0;
  return refused;
}

int VRXXORMaskTimer(int slot) {
  const int refused = checkMaskCall(slot, "VRXXORMaskTimer", "Bad timer number.");
  // Turns 0 into 1 and any non-zero value into 0.
  if (refused == 0) timer_slots[slot].mask = timer_slots[slot].mask.load() == 0 ? 1 : 0;
  return refused;
}

int VRXRunTimer(int slot) {
  // Works like VRXUnMaskTimer but silently, returning -1 for both the not-ready case and a bad
  // slot.
  if (timer_ready != 1 || badSlot(slot)) return -1;
  timer_slots[slot].mask = 0;
  return 0;
}

int VRXWaitTick(DWORD n) {
  if (tickNotReady("VRXWaitTick")) return -2;
  // The loop spins on the calling thread until the count passes target, which is n + 1 ticks; with
  // a count of 100 and n = 5, it returns at 106.
  const uint32_t target = tick_count.load() + n;
  while (tick_count.load() <= target) {
  }
  return 0;
}

int VRXPushTick(void) {
  if (tickNotReady("VRXPushTick")) return -2;
  pushed_tick = tick_count.load();
  return 0;
}

int VRXPopTick(void) {
  if (tickNotReady("VRXPopTick")) return -2;
  // The unsigned difference survives a wrap of the counter: pushed 4294967290 with a current count
  // of 5 gives 11.
  return static_cast<int>(tick_count.load() - pushed_tick);
}

int VRXTimeInit(void) {
  // Based on clock() alone, so it needs no timer-system setup.
  clock_start = clock();
  return static_cast<int>(clock_start);
}

int VRXTimeTst(void) { return static_cast<int>(clock() - clock_start); }

// n is counted in clock() units; the loop spins, and the returned elapsed time can exceed n.
int VRXTimeWait(int n) {
  clock_t elapsed = clock() - clock_start;
  while (elapsed < n) elapsed = clock() - clock_start;
  return static_cast<int>(elapsed);
}
