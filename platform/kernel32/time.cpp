// Sleep, the tick count and the date and time texts. Sleep and the tick count
// run on the steady clock, scaled by the layer's pace factor so that tests can
// compress time without changing the system's own pause values.
#include <winlayer/layer.h>

#include <process.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

double initialPace() {
  const char *text = std::getenv("WINLAYER_PACE");
  double pace = text != nullptr ? std::atof(text) : 1.0;
  return pace > 0 ? pace : 1.0;
}

std::atomic<double> pace{initialPace()};
const auto processStart = std::chrono::steady_clock::now();
// Ticks already counted before the last change of pace, so the count never jumps back.
std::atomic<double> ticksAtPaceChange{0};
std::atomic<int64_t> realAtPaceChangeNs{0};

double realNowNs() {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - processStart).count());
}

struct tm localNow() {
  std::time_t now = std::time(nullptr);
  struct tm parts;
  localtime_r(&now, &parts);
  return parts;
}

}  // namespace

void WinLayerSetPace(double factor) {
  if (factor <= 0) return;
  const double now = realNowNs();
  ticksAtPaceChange = ticksAtPaceChange + (now - static_cast<double>(realAtPaceChangeNs.load())) * pace / 1e6;
  realAtPaceChangeNs = static_cast<int64_t>(now);
  pace = factor;
}

double WinLayerPace(void) { return pace; }

void WINAPI Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds / pace.load()));
}

DWORD WINAPI GetTickCount(void) {
  const double elapsedMs = (realNowNs() - static_cast<double>(realAtPaceChangeNs.load())) * pace / 1e6;
  return static_cast<DWORD>(static_cast<uint64_t>(ticksAtPaceChange + elapsedMs));
}

void WINAPI GetLocalTime(LPSYSTEMTIME time) {
  auto now = std::chrono::system_clock::now();
  struct tm parts = localNow();
  time->wYear = static_cast<WORD>(parts.tm_year + 1900);
  time->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  time->wDay = static_cast<WORD>(parts.tm_mday);
  time->wHour = static_cast<WORD>(parts.tm_hour);
  time->wMinute = static_cast<WORD>(parts.tm_min);
  time->wSecond = static_cast<WORD>(parts.tm_sec);
  time->wMilliseconds =
      static_cast<WORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
}

char *_strdate(char *buffer) {
  struct tm parts = localNow();
  std::strftime(buffer, 9, "%m/%d/%y", &parts);
  return buffer;
}

char *_strtime(char *buffer) {
  struct tm parts = localNow();
  std::strftime(buffer, 9, "%H:%M:%S", &parts);
  return buffer;
}
