// Tick lengths and deadlines.
#include "hosts/shell/TickPacer.h"

#include "hosts/pace/TickLength.h"

namespace vk {

TickPacer::Clock::duration TickPacer::TickLength(float counts) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::nano>(TickNanoseconds(counts)));
}

TickPacer::Clock::time_point TickPacer::NextDeadline(Clock::time_point now, float counts) {
  // With the last deadline at 1000 ms and 50 ms ticks, drawing that ends at 1020 is due at 1050;
  // ending at 1101, it is due at 1151.
  if (!started_ || now - deadline_ > kMaxBacklog) deadline_ = now;
  started_ = true;
  deadline_ += TickLength(counts);
  return deadline_;
}

}  // namespace vk
