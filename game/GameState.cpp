// The level-1 start values, the checkpoint copy and the per-level table applied on completing a level.
#include "game/GameState.h"

namespace vk {
namespace {

// What every level starts with, whatever its number: head in the middle heading right, the wall at the top,
// no apple, the gate closed, no slowdown running, no bonus circle yet.
void ResetLevelStart(LevelValues& values) {
  values.headX = 320;
  values.headY = 240;
  values.delayCounter = 0;
  values.wallTop = 25;
  values.spawnHeight = 363;
  values.direction = 2;
  values.trailIndex = 0;
  values.wallCounter = 0;
  values.applePresent = 0;
  values.gateColour = 2;
  values.wallIncrement = 1;
  values.slowdownActive = 0;
  values.slowdownTicks = 0;
  values.bonusShown = 0;
  values.bonusTaken = 0;
}

}  // namespace

void ResetGameState(GameState& state) {
  ResetLevelStart(state);
  state.applesToOpen = 5;
  state.applesCollected = 0;
  state.applesRequired = 5;
  state.level = 1;
  state.layout = 1;
  state.slowdownsLeft = 5;
  state.wallInterval = 10;
  state.slowdownLength = 60;
}

void TakeCheckpoint(const GameState& state, LevelCheckpoint& checkpoint) {
  checkpoint.values = state;
}

void RestoreCheckpoint(GameState& state, const LevelCheckpoint& checkpoint) {
  static_cast<LevelValues&>(state) = checkpoint.values;
}

void AdvanceToNextLevel(GameState& state) {
  state.applesCollected = 0;
  state.level = state.level + 1;
  state.layout = state.layout + 1;
  if (state.layout == 11) state.layout = 1;
  // No lower bound: from level 11 on the interval is 0 or below and the wall's equality test never meets it.
  state.wallInterval = state.wallInterval - 1;

  // Slowdowns are set, not added: leftovers and those won from the bonus circle are lost with the level.
  const float level = state.level;
  if (level == 2) {
    state.applesToOpen = 5;
    state.applesRequired = 5;
    state.slowdownsLeft = 5;
  } else if (level == 3 || level == 4) {
    state.applesToOpen = 6;
    state.applesRequired = 6;
    state.slowdownsLeft = 5;
  } else if (level == 5) {
    state.applesToOpen = 7;
    state.applesRequired = 7;
    state.slowdownsLeft = 5;
  } else if (level == 6) {
    state.applesToOpen = 7;
    state.applesRequired = 7;
    state.slowdownsLeft = 6;
    state.slowdownLength = state.slowdownLength + 2;
  } else if (level > 6) {
    state.applesToOpen = 8;
    state.applesRequired = 8;
    state.slowdownsLeft = 7;
    state.slowdownLength = state.slowdownLength + 3;
  }

  // A running slowdown is dropped here without being charged.
  ResetLevelStart(state);
  state.slowdownLength = state.slowdownLength + 3;
}

}  // namespace vk
