// How long a game tick lasts for a player, whatever host shows it.
#pragma once

namespace vk {

// One busy-wait count of the old machines, in nanoseconds: 5000 counts, the default speed, make a tick of about
// 30 ms.
inline constexpr double kDelayCountNanoseconds = 5'200;
// The drawing work of a tick on the old machines, so that the fastest speed (one count) still takes 4 ms.
inline constexpr double kTickBaseNanoseconds = 4'000'000 - kDelayCountNanoseconds;

// The length in nanoseconds of a tick whose busy-wait made `counts` counts.
double TickNanoseconds(float counts);

}  // namespace vk
