// CPU time of a call for the benchmarks' same-run ratios: on a machine that
// does other work meanwhile, CPU time moves both sides of a ratio alike.
#ifndef TESTSUPPORT_CPU_SECONDS_H
#define TESTSUPPORT_CPU_SECONDS_H

#include <time.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace testsupport {

inline double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// CPU seconds of one call: the median of five rounds of repeated calls.
inline double cpuSecondsPerCall(const std::function<void()> &call) {
  std::vector<double> rounds;
  for (int round = 0; round < 5; ++round) {
    int calls = 0;
    const double start = threadCpuSeconds();
    double elapsed = 0;
    do {
      call();
      ++calls;
      elapsed = threadCpuSeconds() - start;
    } while (elapsed < 0.02);
    rounds.push_back(elapsed / calls);
  }
  std::nth_element(rounds.begin(), rounds.begin() + 2, rounds.end());
  return rounds[2];
}

}  // namespace testsupport

#endif
