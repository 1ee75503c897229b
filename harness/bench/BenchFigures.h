// What the benchmark drivers share: their figures as "name value" lines, percentiles, the processor's time.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vk::bench {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d);
void Print(const std::string& name, double value);
double Percentile(std::vector<double> values, double fraction);
// The processor time this process has used, user and system, in seconds.
double CpuSeconds();

}  // namespace vk::bench
