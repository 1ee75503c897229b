// The state of a running game: the 23 per-level values, the spare lives, and the checkpoint of a level's start.
#pragma once

namespace vk {

// The values a level is played with, in the order a checkpoint keeps them. All are whole numbers held as
// single precision, and every rule of the game compares them exactly.
struct LevelValues {
  float headX = 0;
  float headY = 0;
  float delayCounter = 0;
  float wallTop = 0;
  float spawnHeight = 0;
  float direction = 0;  // 1 up, 2 right, 3 down, 4 left
  float trailIndex = 0;
  float wallCounter = 0;
  float applePresent = 0;
  float gateColour = 0;
  float applesToOpen = 0;
  float applesCollected = 0;
  float applesRequired = 0;
  float wallIncrement = 0;
  float slowdownActive = 0;
  float level = 0;
  float layout = 0;
  float slowdownTicks = 0;
  float slowdownsLeft = 0;
  float wallInterval = 0;
  float slowdownLength = 0;
  float bonusShown = 0;
  float bonusTaken = 0;

  bool operator==(const LevelValues&) const = default;
};

struct GameState : LevelValues {
  float lives = 0;  // spare lives; never part of a checkpoint
};

// The values a level was entered with through completion; a death from level 2 on brings them back.
struct LevelCheckpoint {
  LevelValues values{};
};

// The level-1 start values; lives are left alone.
void ResetGameState(GameState& state);

void TakeCheckpoint(const GameState& state, LevelCheckpoint& checkpoint);
void RestoreCheckpoint(GameState& state, const LevelCheckpoint& checkpoint);

// What changes between one level and the next: quotas, slowdowns, wall speed, layout, and the fresh start
// of head, wall and counters.
void AdvanceToNextLevel(GameState& state);

}  // namespace vk
