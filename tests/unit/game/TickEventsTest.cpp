// The wall's step rule, the slowdown's timing, random draws per tick, placement, and the head probe's colours.
#include <gtest/gtest.h>

#include <vector>

#include "game/GameKeys.h"
#include "game/LevelFlow.h"
#include "game/Tick.h"
#include "game/TickEvents.h"
#include "platform/RandomGenerator.h"
#include "tests/unit/game/GameFixture.h"

namespace vk::test {
namespace {

GameState StateOnLevel(float level) {
  GameState state;
  ResetGameState(state);
  LevelCheckpoint checkpoint;
  while (state.level < level) CompleteLevel(state, checkpoint);
  return state;
}

struct WallCase {
  float level;
  std::vector<int> stepTicks;  // within the first 30 ticks
};

TEST(AdvanceWallCounter, StepsOnlyWhenTheCounterEqualsTheInterval) {
  std::vector<int> everyTick;
  for (int tick = 1; tick <= 30; ++tick) everyTick.push_back(tick);
  const WallCase cases[] = {
      {1, {10, 20, 30}}, {9, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}}, {10, everyTick}, {11, {}},
      {12, {}},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    GameState state = StateOnLevel(c.level);
    std::vector<int> steps;
    for (int tick = 1; tick <= 30; ++tick) {
      const float top = state.wallTop;
      AdvanceWallCounter(state);
      if (state.wallTop != top) {
        steps.push_back(tick);
        EXPECT_EQ(state.wallTop - 25, 363 - state.spawnHeight);
      }
    }
    EXPECT_EQ(steps, c.stepTicks);
  }
  GameState late = StateOnLevel(11);
  for (int tick = 0; tick < 100000; ++tick) AdvanceWallCounter(late);
  EXPECT_EQ(late.wallTop, 25);
}

class TickEvents : public GameFixture {};

// H polled at the end of tick 5 of level 1 holds the counter at 5 for 60 ticks and is charged on tick 65.
TEST_F(TickEvents, SlowdownFromTickFiveHoldsTheWallSixtyTicks) {
  for (int tick = 1; tick <= 70; ++tick) {
    if (tick == 5) Press("H");
    ASSERT_EQ(RunTick(session), TickOutcome::GoesOn) << "tick " << tick;
    if (tick >= 6 && tick <= 65) {
      EXPECT_EQ(state.wallCounter, 5) << "tick " << tick;
    }
    EXPECT_EQ(state.slowdownsLeft, tick < 65 ? 5 : 4) << "tick " << tick;
    EXPECT_EQ(state.wallTop, tick < 70 ? 25 : 26) << "tick " << tick;
    if (tick == 65 || tick == 66) {
      // The charge shows on the status line one tick later.
      EXPECT_EQ(machine.Screen().GridCharacter(28, 25), ' ');
      EXPECT_EQ(machine.Screen().GridCharacter(28, 26), tick == 65 ? '5' : '4');
    }
  }
}

TEST_F(TickEvents, SlowdownKeyWhileOneRunsOrWithNoneLeftChangesNothing) {
  state.slowdownActive = 1;
  state.wallIncrement = 0;
  state.slowdownTicks = 30;
  EXPECT_EQ(ActOnGameKey(session, "h"), TickOutcome::GoesOn);
  EXPECT_EQ(state.slowdownTicks, 30);
  EXPECT_EQ(state.slowdownsLeft, 5);

  ResetGameState(state);
  state.slowdownsLeft = 0;
  ActOnGameKey(session, "H");
  EXPECT_EQ(state.slowdownActive, 0);
  EXPECT_EQ(state.wallIncrement, 1);
}

struct DrawCase {
  float applePresent, applesCollected, bonusShown;
  int draws;
};

// Every random number is a reseed from the clock and one step; the count per tick is part of the game.
TEST_F(TickEvents, MakesTheStatedNumberOfDrawsPerTick) {
  const DrawCase cases[] = {
      {1, 0, 0, 3},  // apple out: its two draws are still made, then the bonus lottery
      {1, 0, 1, 2},
      {0, 5, 0, 1},  // all apples eaten: only the lottery
      {0, 5, 1, 0},
  };
  for (const DrawCase& c : cases) {
    state.applePresent = c.applePresent;
    state.applesCollected = c.applesCollected;
    state.bonusShown = c.bonusShown;
    RandomGenerator expected;
    expected.SetState(machine.RandomState());
    for (int i = 0; i < c.draws; ++i) {
      expected.Reseed(machine.TimeOfDay());
      expected.Next();
    }
    RunTickEvents(session);
    EXPECT_EQ(machine.RandomState(), expected.State()) << c.draws << " draws";
    ASSERT_EQ(state.bonusShown, c.bonusShown) << "the lottery came up; pick another clock";
  }
}

TEST_F(TickEvents, RandomDrawCoversItsSpanFromTheBase) {
  for (const float span : {488.0f, 1.0f, 0.0f, -7.0f}) {
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 2000; ++i) {
      backend.clock = (backend.clock + 37) % 8640000;
      machine.InvalidateClock();
      RandomGenerator expected;
      expected.SetState(machine.RandomState());
      expected.Reseed(machine.TimeOfDay());
      const double r = expected.Next();
      const float drawn = RandomDraw(machine, span, 31);
      ASSERT_EQ(drawn, static_cast<float>(Machine::Floor(r * span)) + 31);
      lowest = std::min(lowest, drawn);
      highest = std::max(highest, drawn);
    }
    SCOPED_TRACE(testing::Message() << "span " << span);
    if (span >= 1) {
      EXPECT_EQ(lowest, 31);
      EXPECT_EQ(highest, 31 + span - 1);
    } else {
      // A span of 0 or below reaches downward from the base (the base itself only for r = 0).
      EXPECT_EQ(lowest, 31 + span);
      EXPECT_LE(highest, 31);
    }
  }
}

TEST_F(TickEvents, ApplesAreCentredInTheSpawnBandOffLightBlue) {
  state.bonusShown = 1;
  state.wallTop = 200;
  state.spawnHeight = 188;
  for (int i = 0; i < 300; ++i) {
    backend.clock = (backend.clock + 1) % 8640000;
    machine.InvalidateClock();
    const ScreenState before = machine.Screen();
    state.applePresent = 0;
    PlaceApple(session);
    ASSERT_EQ(state.applePresent, 1);
    const int x = static_cast<int>(session.appleX), y = static_cast<int>(session.appleY);
    EXPECT_GE(x, 56);
    EXPECT_LE(x, 543);
    EXPECT_GE(y, 206);
    EXPECT_LE(y, 393);
    EXPECT_NE(before.Pixel(x, y), 9);
    EXPECT_EQ(Pixel(x, y), 10);
    EXPECT_EQ(Pixel(x + 6, y), 10);
    machine.ClearScreen();
    DrawArena(machine, 1);
  }
}

TEST_F(TickEvents, WallTopIsClampedAtTheBottomButTheSpawnBandKeepsShrinking) {
  state.wallTop = 399;
  state.spawnHeight = -11;
  state.wallCounter = 9;
  RunTickEvents(session);
  EXPECT_EQ(state.wallTop, 400);
  EXPECT_EQ(state.spawnHeight, -12);
  state.wallCounter = 9;
  RunTickEvents(session);
  EXPECT_EQ(state.wallTop, 400);
  EXPECT_EQ(state.spawnHeight, -13);
}

struct ProbeCase {
  int colour;
  TickOutcome outcome;
};

TEST_F(TickEvents, ProbeHeadActsOnTheColourUnderTheHead) {
  const ProbeCase cases[] = {
      {9, TickOutcome::Died},   {6, TickOutcome::Died},   {2, TickOutcome::Died},    {7, TickOutcome::LevelExit},
      {0, TickOutcome::GoesOn}, {1, TickOutcome::GoesOn}, {15, TickOutcome::GoesOn},
  };
  for (const ProbeCase& c : cases) {
    machine.PlotPixel(320, 240, c.colour);
    const GameState before = state;
    EXPECT_EQ(ProbeHead(session), c.outcome) << "colour " << c.colour;
    EXPECT_EQ(Pixel(320, 240), c.outcome == TickOutcome::GoesOn ? 6 : c.colour) << "colour " << c.colour;
    EXPECT_EQ(static_cast<const LevelValues&>(state), static_cast<const LevelValues&>(before));
  }
  // Off the screen there is nothing to meet and nothing to draw.
  state.headX = 700;
  EXPECT_EQ(ProbeHead(session), TickOutcome::GoesOn);
}

TEST_F(TickEvents, EatingAnAppleBlackensItsWholeDiscAndCountsIt) {
  // An apple overlapping an obstacle's edge: its outline and fill turn that part green too.
  machine.DrawCircle(150, 150, 25, 9);
  session.appleX = 178;
  session.appleY = 150;
  machine.DrawCircle(178, 150, 6, 10);
  machine.FloodFill(178, 150, 10);
  state.applePresent = 1;
  state.headX = 178;
  state.headY = 144;
  ASSERT_EQ(Pixel(175, 150), 10);  // a pixel of the obstacle taken into the apple

  EXPECT_EQ(ProbeHead(session), TickOutcome::GoesOn);
  EXPECT_EQ(state.applePresent, 0);
  EXPECT_EQ(state.applesToOpen, 4);
  EXPECT_EQ(state.applesCollected, 1);
  for (int y = 144; y <= 156; ++y) {
    for (int x = 172; x <= 184; ++x) {
      if (x == 178 && y == 144) continue;
      EXPECT_NE(Pixel(x, y), 10) << x << "," << y;
    }
  }
  EXPECT_EQ(Pixel(175, 150), 0);  // the bite stays
  EXPECT_EQ(Pixel(178, 144), 6);
}

// The erase fill starts at the centre, so a piece cut off by a turn strip stays green, and every one of its
// pixels the head runs over counts as another apple.
TEST_F(TickEvents, AnAppleSplitByAStripCountsForEachPixelOfTheCutOffPiece) {
  session.appleX = 200;
  session.appleY = 200;
  machine.DrawCircle(200, 200, 6, 10);
  machine.FloodFill(200, 200, 10);
  state.applePresent = 1;
  machine.DrawLine(202, 190, 202, 210, 0);  // a strip beside the centre
  state.headY = 201;
  for (float x = 205; x >= 202; x = x - 1) {
    state.headX = x;
    ProbeHead(session);
    EXPECT_EQ(Pixel(199, 200), 0);
  }
  EXPECT_EQ(state.applesCollected, 3);
  EXPECT_EQ(state.applesToOpen, 2);
  EXPECT_EQ(Pixel(204, 199), 10);
}

TEST_F(TickEvents, TheBonusCircleGivesTwoSlowdownsOnce) {
  state.slowdownsLeft = 7;
  session.bonusX = 100;
  session.bonusY = 300;
  machine.DrawCircle(100, 300, 3, 8);
  machine.FloodFill(100, 300, 8);
  machine.PlotPixel(100, 304, 8);  // joined to the disc: outside its own ring, inside the apple's
  state.headX = 103;
  state.headY = 300;
  EXPECT_EQ(ProbeHead(session), TickOutcome::GoesOn);
  EXPECT_EQ(state.slowdownsLeft, 9);
  EXPECT_EQ(state.bonusTaken, 1);
  EXPECT_EQ(Pixel(100, 300), 0);
  EXPECT_EQ(Pixel(100, 304), 0);

  machine.PlotPixel(200, 300, 8);
  state.headX = 200;
  EXPECT_EQ(ProbeHead(session), TickOutcome::GoesOn);
  EXPECT_EQ(state.slowdownsLeft, 9);
}

TEST_F(TickEvents, TheGateOpensOnceNoApplesAreOwed) {
  state.applesToOpen = 1;
  DrawInnerWalls(machine, state);
  EXPECT_EQ(Pixel(300, 401), 2);
  EXPECT_EQ(Pixel(288, 402), 2);
  EXPECT_EQ(Pixel(287, 400), 9);
  EXPECT_EQ(Pixel(300, 400), 0);
  state.applesToOpen = 0;
  DrawInnerWalls(machine, state);
  EXPECT_EQ(state.gateColour, 0);
  EXPECT_EQ(Pixel(300, 401), 0);
  EXPECT_EQ(Pixel(312, 402), 0);
  state.applesToOpen = 1;  // nothing closes it again within the level
  DrawInnerWalls(machine, state);
  EXPECT_EQ(Pixel(300, 401), 0);
}

}  // namespace
}  // namespace vk::test
