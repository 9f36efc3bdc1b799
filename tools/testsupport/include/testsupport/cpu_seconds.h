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

// CPU seconds of one call in a round of repeated calls lasting 20 ms or more.
inline double cpuSecondsInRound(const std::function<void()> &call) {
  int calls = 0;
  const double start = threadCpuSeconds();
  double elapsed = 0;
  do {
    call();
    ++calls;
    elapsed = threadCpuSeconds() - start;
  } while (elapsed < 0.02);
  return elapsed / calls;
}

inline double medianOf(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// CPU seconds of one call: the median of five rounds.
inline double cpuSecondsPerCall(const std::function<void()> &call) {
  std::vector<double> rounds;
  for (int round = 0; round < 5; ++round) rounds.push_back(cpuSecondsInRound(call));
  return medianOf(rounds);
}

// CPU time of `ours` over that of `peer`: the median of nine ratios, each of
// a round of one beside a round of the other, so that what the machine does
// meanwhile weighs on both sides of every ratio.
inline double cpuSecondsRatio(const std::function<void()> &ours, const std::function<void()> &peer) {
  std::vector<double> ratios;
  for (int round = 0; round < 9; ++round) {
    const double oursSeconds = cpuSecondsInRound(ours);
    ratios.push_back(oursSeconds / cpuSecondsInRound(peer));
  }
  return medianOf(ratios);
}

}  // namespace testsupport

#endif
