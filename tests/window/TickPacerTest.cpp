// Tick lengths and their evenly spaced deadlines.
#include <gtest/gtest.h>

#include "hosts/shell/TickPacer.h"

namespace vk {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(TickPacer, TicksLastFromFourToThirtyMilliseconds) {
  EXPECT_EQ(TickPacer::TickLength(1), milliseconds(4));
  const auto slowest = TickPacer::TickLength(5000);
  EXPECT_GT(slowest, microseconds(29'900));
  EXPECT_LT(slowest, microseconds(30'100));
  EXPECT_GT(TickPacer::TickLength(1000), TickPacer::TickLength(300));
}

TEST(TickPacer, DeadlinesComeEvenlyWhateverTheDrawingCost) {
  TickPacer pacer;
  const TickPacer::Clock::time_point start{};
  const auto first = pacer.NextDeadline(start, 1);
  EXPECT_EQ(first - start, milliseconds(4));
  // The next tick finished its drawing late: it is shorter, so the ticks stay on their grid.
  const auto second = pacer.NextDeadline(first + milliseconds(3), 1);
  EXPECT_EQ(second - first, milliseconds(4));
  const auto third = pacer.NextDeadline(second + milliseconds(50), 1);
  EXPECT_EQ(third - second, milliseconds(4));
}

TEST(TickPacer, AFarBacklogIsDropped) {
  TickPacer pacer;
  const TickPacer::Clock::time_point start{};
  const auto first = pacer.NextDeadline(start, 5000);
  const auto late = first + milliseconds(500);
  EXPECT_EQ(pacer.NextDeadline(late, 1), late + milliseconds(4));
}

TEST(TickPacer, AWaitForAKeyStartsANewGrid) {
  TickPacer pacer;
  const TickPacer::Clock::time_point start{};
  const auto first = pacer.NextDeadline(start, 5000);
  // Paused for 40 ms, less than the backlog that is dropped anyway: the next tick is still a whole tick.
  pacer.Restart();
  const auto resumed = first + milliseconds(40);
  EXPECT_EQ(pacer.NextDeadline(resumed, 1), resumed + milliseconds(4));
}

}  // namespace
}  // namespace vk
