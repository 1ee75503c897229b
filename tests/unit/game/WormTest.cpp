// The trail ring's slot pairing, the tail erase, the turn strips, the head step and the tick's delay.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/Tick.h"
#include "game/TrailRing.h"
#include "game/Worm.h"
#include "platform/Keyboard.h"
#include "tests/unit/game/GameFixture.h"

namespace vk::test {
namespace {

// The slots are numbered 1 to 40 and the offset is half the ring, so the pairing is its own
// inverse: 1 reads 21 and 21 reads 1. A point is therefore read 20 ticks after it was written, and
// a slot is not overwritten before its point has been used.
TEST(TrailRing, EachSlotIsReadTwentyAwayFromTheOneWritten) {
  const int pairs[][2] = {{1, 21}, {2, 22}, {20, 40}, {21, 1}, {39, 19}, {40, 20}};
  for (const auto& pair : pairs) EXPECT_EQ(TrailRing::Partner(pair[0]), pair[1]) << pair[0];
  for (int slot = 1; slot <= TrailRing::kSlots; ++slot) {
    EXPECT_NE(TrailRing::Partner(slot), slot);
    EXPECT_EQ(TrailRing::Partner(TrailRing::Partner(slot)), slot);
  }
}

// Adds nothing to the game fixture; it only groups these tests under their own name.
class Worm : public GameFixture {};

TEST_F(Worm, FirstTickOfAGameErasesTheCornerAndMovesRight) {
  // The corner must be lit beforehand, or its erasure could not be seen. Slot 1 is paired with
  // slot 21, which still holds (0, 0) in a fresh ring, so that is the point erased.
  ASSERT_EQ(Pixel(0, 0), 1);
  ASSERT_EQ(RunTick(session), TickOutcome::GoesOn);
  EXPECT_EQ(state.trailIndex, 1);
  // The slot holds 320 although the head ends on 321: the tick stores and draws the current
  // position before it steps.
  EXPECT_EQ(session.ring.Slot(1).x, 320);
  EXPECT_EQ(session.ring.Slot(1).y, 240);
  EXPECT_EQ(Pixel(0, 0), 0);
  EXPECT_EQ(Pixel(320, 240), 6);
  EXPECT_EQ(state.headX, 321);
  EXPECT_EQ(state.headY, 240);
  EXPECT_EQ(session.prevDirection, 2);
}

// Tick t draws x = 319 + t and, from tick 21 on, erases the point of tick t - 20. After tick 30
// that leaves 330 to 349 lit, with the head already on 350 but not yet drawn there.
TEST_F(Worm, AStraightRunKeepsTwentyPixels) {
  for (int tick = 1; tick <= 41; ++tick) {
    ASSERT_EQ(RunTick(session), TickOutcome::GoesOn) << "tick " << tick;
    if (tick == 21) {
      EXPECT_EQ(Pixel(320, 240), 0) << "tick 21 reads the point of tick 1";
    }
    if (tick == 30) {
      EXPECT_EQ(Pixel(329, 240), 0);
      for (int x = 330; x <= 349; ++x) EXPECT_EQ(Pixel(x, 240), 6) << x;
      EXPECT_EQ(Pixel(350, 240), 0);
      EXPECT_EQ(state.headX, 350);
    }
  }
  // Tick 41 wrote slot 1 again and read slot 21, the point of tick 21.
  EXPECT_EQ(state.trailIndex, 1);
  // Tick 41 stores 319 + 41 = 360, and the point it erases is that of tick 21, 319 + 21 = 340.
  EXPECT_EQ(session.ring.Slot(1).x, 360);
  EXPECT_EQ(Pixel(340, 240), 0);
  EXPECT_EQ(Pixel(341, 240), 6);
}

TEST_F(Worm, TheRingOutlivesARestart) {
  // With the index back at 0, the next advance writes slot 1 and reads slot 21, so a point left
  // there by an earlier run is still blackened.
  session.ring.Slot(21) = {200, 100};
  machine.PlotPixel(200, 100, 9);
  state.trailIndex = 0;
  AdvanceWorm(session);
  EXPECT_EQ(Pixel(200, 100), 0);
}

// Directions are 1 up, 2 right, 3 down and 4 left; a previous direction of 0 stands for no earlier
// move.
struct StripCase {
  float previous, direction;
  int fromX, fromY, toX, toY;  // a strip of 21 pixels, or from == to == 0 for none
};

// The strip lies one pixel to the right of the tail for a turn left, or one below it for a turn
// up, and runs 20 pixels on in the old direction. Turning from up to left with the tail at (200,
// 200) blackens x = 201 from y = 200 to y = 180.
TEST_F(Worm, OnlyTurnsUpOrLeftCutAStripBesideTheTail) {
  const StripCase cases[] = {
      {1, 4, 201, 200, 201, 180}, {3, 4, 201, 200, 201, 220}, {2, 1, 200, 201, 220, 201}, {4, 1, 200, 201, 180, 201},
      {1, 2, 0, 0, 0, 0},         {3, 2, 0, 0, 0, 0},         {2, 3, 0, 0, 0, 0},         {4, 3, 0, 0, 0, 0},
      {2, 2, 0, 0, 0, 0},         {1, 1, 0, 0, 0, 0},         {0, 1, 0, 0, 0, 0},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "turn " << c.previous << " to " << c.direction);
    // Repainted for each case, so black left by the previous one is not counted again.
    for (float y = 170; y <= 230; y = y + 1) machine.DrawLine(170, y, 230, y, 9);
    session.ring.Slot(21) = {200, 200};
    state.trailIndex = 0;
    // The head is kept outside the painted patch, so that whatever happens around it cannot alter
    // the count.
    state.headX = 400;
    state.headY = 300;
    session.prevDirection = c.previous;
    state.direction = c.direction;
    AdvanceWorm(session);

    // Counting the whole patch also catches stray or missing pixels that a check of the two ends
    // would pass. The strip does not cover the tail, so a cutting turn gives 21 + 1 = 22.
    int blackened = 0;
    for (int y = 170; y <= 230; ++y) {
      for (int x = 170; x <= 230; ++x) blackened += Pixel(x, y) == 0;
    }
    EXPECT_EQ(Pixel(200, 200), 0);
    const bool strip = c.fromX != 0;
    EXPECT_EQ(blackened, strip ? 22 : 1);
    if (strip) {
      EXPECT_EQ(Pixel(c.fromX, c.fromY), 0);
      EXPECT_EQ(Pixel(c.toX, c.toY), 0);
    }
  }
}

// Down the channel's right-hand column, a turn left cuts the grey side; back round to the right, the worm
// passes the gap, crosses the blue surround and runs on off the screen, where nothing is there to meet.
TEST_F(Worm, CanLeaveTheArenaThroughAStripGapAndRunOffTheScreen) {
  // An open gate, no apples left to place and the bonus already shown keep the path free of
  // anything a tick might otherwise put in its way.
  state.applesToOpen = 0;
  state.applesCollected = state.applesRequired;
  state.bonusShown = 1;
  state.headX = 312;
  state.headY = 380;
  state.direction = 3;
  session.prevDirection = 3;
  // A key pressed before tick n steers from tick n + 1. Down from y = 380, the head reaches 416
  // after tick 36; left from x = 312, it reaches 306 after tick 42; up, it reaches 410 after tick
  // 48.
  const std::pair<int, std::string> turns[] = {{36, keys::kLeft}, {42, keys::kUp}, {48, keys::kRight}};
  for (int tick = 1; tick <= 1000; ++tick) {
    for (const auto& [at, key] : turns) {
      if (tick == at) Press(key);
    }
    ASSERT_EQ(RunTick(session), TickOutcome::GoesOn) << "tick " << tick;
    // Tick 37 is the first one going left. Its tail is the point of tick 17, (312, 396), so the
    // strip covers x = 313 from y = 396 to 416 and leaves 417 grey.
    if (tick == 37) {
      EXPECT_EQ(Pixel(313, 401), 0);
      EXPECT_EQ(Pixel(313, 416), 0);
      EXPECT_EQ(Pixel(313, 417), 7);
    }
    // The head comes back to x = 313 after tick 55, so tick 56 probes the gap. Grey there would
    // have ended the level instead of letting the worm through.
    if (tick == 56) {
      EXPECT_EQ(Pixel(313, 410), 6);
    }
  }
  EXPECT_EQ(state.headY, 410);
  // Each of the 945 ticks after tick 55 adds one pixel, even beyond the screen's edge, where a
  // read gives -1.
  EXPECT_EQ(state.headX, 313 + 1000 - 55);
  EXPECT_EQ(machine.ReadPixel(state.headX, state.headY), -1);
}

// The previous direction is set to match the new one, so no turn strip is involved. Rows grow
// downward, which makes up -1.
TEST_F(Worm, TheHeadMovesOnePixelByDirection) {
  const float moves[][3] = {{1, 0, -1}, {2, 1, 0}, {3, 0, 1}, {4, -1, 0}};
  for (const auto& move : moves) {
    state.headX = 300;
    state.headY = 300;
    state.direction = move[0];
    session.prevDirection = move[0];
    AdvanceWorm(session);
    EXPECT_EQ(state.headX, 300 + move[1]);
    EXPECT_EQ(state.headY, 300 + move[2]);
  }
}

// The counter has to return to 0, because the next call counts on from wherever it stands.
TEST_F(Worm, WaitTickMakesSpeedDelayCountsAndEndsAtZero) {
  for (const float delay : {1.0f, 10.0f, 5000.0f}) {
    WaitTick(machine, state, delay);
    EXPECT_EQ(backend.lastCounts, delay);
    EXPECT_EQ(state.delayCounter, 0);
  }
  EXPECT_EQ(backend.tickDelays, 3u);
}

// The one-by-one loop is the reference: the shortcut must report the same number of counts and
// leave the counter at the same value. From 2500 to 5000 both give 2500. Up to 2^24 a float holds
// every whole number exactly, so steps of 1 are sure to land on the delay.
TEST(TickDelay, CountedAtOnceEndsWhereTheLoopEnds) {
  constexpr float kLimit = 16'777'216.0f;  // 2^24
  // Counters part-way and the edges at 2^24; then every delay the speed screen sets, from 0.
  std::vector<std::array<float, 2>> cases = {{1, 2},
                                             {9, 10},
                                             {2500, 5000},
                                             {4999, 5000},
                                             {0, 65536},
                                             {0, kLimit - 1},
                                             {kLimit - 2, kLimit - 1},
                                             {0, kLimit},
                                             {1, kLimit},
                                             {kLimit - 1, kLimit}};
  for (const float delay : {1, 10, 50, 150, 300, 1000, 2000, 3000, 4000, 5000}) cases.push_back({0, delay});
  for (const auto& [counter, delay] : cases) {
    // Both functions change the counter they are given, so each needs its own copy.
    float looped = counter, atOnce = counter;
    const float loopCounts = CountDelayOneByOne(looped, delay);
    const std::optional<float> counts = CountDelayAtOnce(atOnce, delay);
    ASSERT_TRUE(counts.has_value()) << counter << " to " << delay;
    EXPECT_EQ(*counts, loopCounts) << counter << " to " << delay;
    EXPECT_EQ(atOnce, looped) << counter << " to " << delay;
  }
}

// An empty result tells the caller to run the loop itself, which only works if the counter has not
// been touched.
TEST(TickDelay, LeftToTheLoopWhenItsEndIsNotCertain) {
  constexpr float kLimit = 16'777'216.0f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Not whole, not below the delay, negative, past 2^24 (where adding 1 stops changing the counter), NaN.
  const float cases[][2] = {{0, 2.5f}, {0.5f, 3},       {0.5f, 3.5f}, {3, 3},  {5, 3},
                            {-1, 5},   {0, kLimit + 2}, {0, nan},     {nan, 5}};
  for (const auto& [counter, delay] : cases) {
    float atOnce = counter;
    EXPECT_FALSE(CountDelayAtOnce(atOnce, delay).has_value()) << counter << " to " << delay;
    // Compared by bits because a NaN never equals itself.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(atOnce), std::bit_cast<std::uint32_t>(counter)) << "left alone";
  }
}

// Both pairs are of the kinds CountDelayAtOnce declines, a fraction and a negative counter, so the
// counts have to come from the loop.
TEST_F(Worm, WaitTickCountsOneByOneWhereItMustAndStillEndsAtZero) {
  // From half a count the increments meet 3.5 after 3 counts; from -1 they meet 5 after 6.
  const float cases[][3] = {{0.5f, 3.5f, 3}, {-1, 5, 6}};
  for (const auto& [counter, delay, counts] : cases) {
    state.delayCounter = counter;
    WaitTick(machine, state, delay);
    EXPECT_EQ(backend.lastCounts, counts);
    EXPECT_EQ(state.delayCounter, 0);
  }
}

}  // namespace
}  // namespace vk::test
