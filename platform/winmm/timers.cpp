// Multimedia timer events. One timer thread, started with the first event,
// runs every callback in order of due time on the steady clock; periods are
// milliseconds of the layer's pace, so tests that speed time up speed timers
// up too. Periodic events are due at whole multiples of their period from
// their start, so a slow callback does not make the timer drift.
#include <mmsystem.h>
#include <windows.h>
#include <winlayer/layer.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;

using Clock = std::chrono::steady_clock;

struct TimerEvent {
  LPTIMECALLBACK callback;
  DWORD_PTR user;
  bool periodic;
  Clock::duration period;
  Clock::time_point due;
};

Clock::duration pacedMilliseconds(UINT milliseconds) {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, std::milli>(milliseconds / WinLayerPace()));
}

class TimerThread {
 public:
  ~TimerThread() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  UINT add(TimerEvent event) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return 0;
    do {
      ++lastId_;
    } while (lastId_ == 0 || events_.count(lastId_) != 0 || lastId_ == runningId_);
    events_.emplace(lastId_, event);
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    changed_.notify_all();
    return lastId_;
  }

  bool kill(UINT id) {
    if (id == 0) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    const bool known = events_.erase(id) != 0 || (runningId_ == id && runningPeriodic_);
    if (runningId_ == id) {
      killedWhileRunning_ = true;
      // Waiting on the timer thread itself would never end: a callback may kill its own event.
      if (std::this_thread::get_id() != thread_.get_id()) finished_.wait(lock, [&] { return runningId_ != id; });
    }
    changed_.notify_all();
    return known;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      auto next = events_.end();
      for (auto it = events_.begin(); it != events_.end(); ++it)
        if (next == events_.end() || it->second.due < next->second.due) next = it;
      if (next == events_.end()) {
        changed_.wait(lock);
        continue;
      }
      const Clock::time_point due = next->second.due;  // a copy: the event may be killed meanwhile
      if (Clock::now() < due) {
        changed_.wait_until(lock, due);
        continue;
      }
      const UINT id = next->first;
      TimerEvent event = next->second;
      events_.erase(next);
      runningId_ = id;
      runningPeriodic_ = event.periodic;
      killedWhileRunning_ = false;
      lock.unlock();
      event.callback(id, 0, event.user, 0, 0);
      lock.lock();
      if (event.periodic && !killedWhileRunning_ && !stopping_) {
        event.due += event.period;
        events_.emplace(id, event);
      }
      runningId_ = 0;
      finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::condition_variable finished_;
  std::map<UINT, TimerEvent> events_;
  std::thread thread_;
  UINT lastId_ = 0;
  UINT runningId_ = 0;
  bool runningPeriodic_ = false;
  bool killedWhileRunning_ = false;
  bool stopping_ = false;
};

TimerThread &timerThread() {
  static TimerThread instance;
  return instance;
}

}  // namespace

// The multimedia clock and the tick count are one clock, so both follow the layer's pace.
DWORD WINAPI timeGetTime(void) { return GetTickCount(); }

MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  if (caps == nullptr || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = kPeriodMin;
  caps->wPeriodMax = kPeriodMax;
  return TIMERR_NOERROR;
}

MMRESULT WINAPI timeSetEvent(UINT delay, UINT /*resolution*/, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind) {
  if (callback == nullptr || delay < kPeriodMin || delay > kPeriodMax) return 0;
  if ((kind & ~static_cast<UINT>(TIME_PERIODIC)) != 0) return 0;
  const Clock::duration period = pacedMilliseconds(delay);
  return timerThread().add(TimerEvent{callback, user, (kind & TIME_PERIODIC) != 0, period, Clock::now() + period});
}

MMRESULT WINAPI timeKillEvent(UINT timerId) {
  return timerThread().kill(timerId) ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
}

// The steady clock needs no raised resolution; the requests are only checked.
MMRESULT WINAPI timeBeginPeriod(UINT period) {
  return period >= kPeriodMin && period <= kPeriodMax ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT WINAPI timeEndPeriod(UINT period) {
  return period >= kPeriodMin && period <= kPeriodMax ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
