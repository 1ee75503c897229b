// Level completion's per-level table, the checkpoint, and what a lost life brings back.
#include <gtest/gtest.h>

#include "game/GameState.h"
#include "game/LevelFlow.h"

namespace vk {
namespace {

struct LevelStart {
  float level, apples, slowdownsLeft, slowdownLength, wallInterval, layout;
};

// The values each level is entered with, reached by completing every level before it.
constexpr LevelStart kLevelStarts[] = {
    {1, 5, 5, 60, 10, 1},  {2, 5, 5, 63, 9, 2},    {3, 6, 5, 66, 8, 3},     {4, 6, 5, 69, 7, 4}, {5, 7, 5, 72, 6, 5},
    {6, 7, 6, 77, 5, 6},   {7, 8, 7, 83, 4, 7},    {8, 8, 7, 89, 3, 8},     {9, 8, 7, 95, 2, 9}, {10, 8, 7, 101, 1, 10},
    {11, 8, 7, 107, 0, 1}, {12, 8, 7, 113, -1, 2}, {21, 8, 7, 167, -10, 1},
};

void ExpectFreshLevel(const LevelValues& v) {
  EXPECT_EQ(v.headX, 320);
  EXPECT_EQ(v.headY, 240);
  EXPECT_EQ(v.delayCounter, 0);
  EXPECT_EQ(v.wallTop, 25);
  EXPECT_EQ(v.spawnHeight, 363);
  EXPECT_EQ(v.direction, 2);
  EXPECT_EQ(v.trailIndex, 0);
  EXPECT_EQ(v.wallCounter, 0);
  EXPECT_EQ(v.applePresent, 0);
  EXPECT_EQ(v.gateColour, 2);
  EXPECT_EQ(v.applesCollected, 0);
  EXPECT_EQ(v.wallIncrement, 1);
  EXPECT_EQ(v.slowdownActive, 0);
  EXPECT_EQ(v.slowdownTicks, 0);
  EXPECT_EQ(v.bonusShown, 0);
  EXPECT_EQ(v.bonusTaken, 0);
}

// Play-worn values, as a level leaves them when it ends in the middle of a slowdown.
void WearOut(GameState& state) {
  state.headX = 300;
  state.headY = 412;
  state.wallTop = 80;
  state.spawnHeight = 308;
  state.direction = 3;
  state.trailIndex = 17;
  state.wallCounter = 4;
  state.applePresent = 1;
  state.gateColour = 0;
  state.applesToOpen = 0;
  state.applesCollected = state.applesRequired;
  state.wallIncrement = 0;
  state.slowdownActive = 1;
  state.slowdownTicks = 12;
  state.slowdownsLeft = 9;
  state.bonusShown = 1;
  state.bonusTaken = 1;
}

TEST(CompleteLevel, EntersEachLevelWithItsTableValuesAndCheckpointsThem) {
  GameState state;
  state.lives = 2;
  ResetGameState(state);
  LevelCheckpoint checkpoint;
  for (const LevelStart& expected : kLevelStarts) {
    while (state.level < expected.level) {
      WearOut(state);
      CompleteLevel(state, checkpoint);
      EXPECT_EQ(checkpoint.values, static_cast<const LevelValues&>(state));
    }
    SCOPED_TRACE(testing::Message() << "level " << expected.level);
    EXPECT_EQ(state.level, expected.level);
    EXPECT_EQ(state.applesToOpen, expected.apples);
    EXPECT_EQ(state.applesRequired, expected.apples);
    EXPECT_EQ(state.slowdownsLeft, expected.slowdownsLeft);
    EXPECT_EQ(state.slowdownLength, expected.slowdownLength);
    EXPECT_EQ(state.wallInterval, expected.wallInterval);
    EXPECT_EQ(state.layout, expected.layout);
    ExpectFreshLevel(state);
    EXPECT_EQ(state.lives, 2);
  }
}

TEST(LoseLife, OnLevelOneStartsAfreshAndTakesALife) {
  GameState state;
  state.lives = 3;
  ResetGameState(state);
  WearOut(state);
  const LevelCheckpoint untouched;  // none is taken before a level is completed

  EXPECT_EQ(LoseLife(state, untouched), DeathOutcome::LevelRestarts);
  GameState expected;
  expected.lives = 2;
  ResetGameState(expected);
  EXPECT_EQ(static_cast<const LevelValues&>(state), static_cast<const LevelValues&>(expected));
  EXPECT_EQ(state.lives, 2);
}

TEST(LoseLife, OnALaterLevelBringsBackTheCheckpointButNotTheLives) {
  GameState state;
  state.lives = 1;
  ResetGameState(state);
  LevelCheckpoint checkpoint;
  for (int i = 0; i < 3; ++i) CompleteLevel(state, checkpoint);
  ASSERT_EQ(state.level, 4);
  const LevelValues levelStart = state;

  // Three apples and the bonus circle eaten, a slowdown used, the wall moved.
  WearOut(state);
  state.applesCollected = 3;
  state.applesToOpen = 3;
  EXPECT_EQ(LoseLife(state, checkpoint), DeathOutcome::LevelRestarts);
  EXPECT_EQ(static_cast<const LevelValues&>(state), levelStart);
  EXPECT_EQ(state.applesToOpen, 6);
  EXPECT_EQ(state.slowdownsLeft, 5);
  EXPECT_EQ(state.lives, 0);

  // The death that finds no spare life changes nothing and ends the game.
  WearOut(state);
  const GameState worn = state;
  EXPECT_EQ(LoseLife(state, checkpoint), DeathOutcome::GameOver);
  EXPECT_EQ(static_cast<const LevelValues&>(state), static_cast<const LevelValues&>(worn));
  EXPECT_EQ(state.lives, 0);
}

}  // namespace
}  // namespace vk
