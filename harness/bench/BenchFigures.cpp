// What the benchmark drivers share: their figures as "name value" lines, percentiles, the processor's time.
#include "harness/bench/BenchFigures.h"

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace vk::bench {

// Small helpers that turn clock durations, samples and process times into plain doubles, and print
// such figures with four decimals.
double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Print(const std::string& name, double value) {
  std::printf("%s %.4f\n", name.c_str(), value);
}

// Picks the nearest rank without interpolating: for four values and 0.5, 0.5 * 3 + 0.5 = 2 gives
// the third smallest. The vector is a copy, so sorting leaves the caller's order alone. The empty
// case must return early, as size() - 1 would wrap around.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

double CpuSeconds() {
#ifdef _WIN32
  FILETIME created, ended, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
  const auto seconds = [](const FILETIME& time) {
    // FILETIME counts units of 100 nanoseconds in two 32-bit halves, hence the widening before the
    // shift and the division by 1e7.
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#endif
}

}  // namespace vk::bench
