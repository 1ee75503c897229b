// How long a game tick lasts.
#include "hosts/pace/TickLength.h"

#include <algorithm>

namespace vk {

double TickNanoseconds(float counts) {
  // The game passes 1 to 5000; anything else is kept within a minute so the arithmetic stays sane.
  const double clamped = std::clamp(static_cast<double>(counts), 0.0, 1e7);
  return kTickBaseNanoseconds + clamped * kDelayCountNanoseconds;
}

}  // namespace vk
