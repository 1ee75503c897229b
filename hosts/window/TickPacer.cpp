// Tick lengths and deadlines.
#include "hosts/window/TickPacer.h"

#include <algorithm>

namespace vk {

TickPacer::Clock::duration TickPacer::TickLength(float counts) {
  // The game passes 1 to 5000; anything else is kept within a minute so the arithmetic stays sane.
  const double clamped = std::clamp(static_cast<double>(counts), 0.0, 1e7);
  const auto delay = std::chrono::duration<double, std::nano>(clamped * static_cast<double>(kDelayCountLength.count()));
  return std::chrono::duration_cast<Clock::duration>(kTickBaseTime + delay);
}

TickPacer::Clock::time_point TickPacer::NextDeadline(Clock::time_point now, float counts) {
  if (!started_ || now - deadline_ > kMaxBacklog) deadline_ = now;
  started_ = true;
  deadline_ += TickLength(counts);
  return deadline_;
}

}  // namespace vk
