// The machine's clock: the local time of day in hundredths, worked out anew as each second begins.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "hosts/system/LocalTime.h"

namespace vk {
namespace {

// The time of day in hundredths, straight from the calendar time.
int HundredthsOf(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  LocalTime(seconds, local);
  const int second = local.tm_sec < 59 ? local.tm_sec : 59;
  const auto within = when - std::chrono::system_clock::from_time_t(seconds);
  return ((local.tm_hour * 60 + local.tm_min) * 60 + second) * 100 +
         static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(within).count() / 10);
}

// Read all through a little more than a second, the clock stays between the calendar's readings just before and
// just after, also across the second's change (a time of day kept from the second before would fall behind).
TEST(LocalTime, HundredthsFollowTheCalendarAcrossSeconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1100);
  int seconds = 0, last = -1;
  while (std::chrono::steady_clock::now() < until) {
    const int before = HundredthsOf(std::chrono::system_clock::now());
    const int read = LocalHundredths();
    const int after = HundredthsOf(std::chrono::system_clock::now());
    if (after < before) continue;  // midnight between the readings
    ASSERT_GE(read, before);
    ASSERT_LE(read, after);
    if (last >= 0 && read / 100 != last / 100) ++seconds;
    last = read;
  }
  EXPECT_GE(seconds, 1);
}

}  // namespace
}  // namespace vk
