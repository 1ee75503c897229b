// The level start screen, level completion and the loss of a life.
#include "game/LevelFlow.h"

#include <string_view>

#include "game/Arena.h"

namespace vk {
namespace {

constexpr std::string_view kLevelTitle = "Kenttä ";

}  // namespace

void StartLevel(Machine& machine, const GameState& state) {
  machine.ClearScreen();
  machine.MoveCursor(14, 36);
  machine.PrintText(kLevelTitle, false);
  machine.PrintNumber(state.level, true);
  machine.WaitKey();
  machine.ClearScreen();
  DrawArena(machine, state.layout);
}

void CompleteLevel(GameState& state, LevelCheckpoint& checkpoint) {
  AdvanceToNextLevel(state);
  TakeCheckpoint(state, checkpoint);
}

DeathOutcome LoseLife(GameState& state, const LevelCheckpoint& checkpoint) {
  if (state.lives <= 0) return DeathOutcome::GameOver;
  state.lives = state.lives - 1;
  // Level 1 has no checkpoint: none is taken until a level is completed.
  if (state.level == 1) {
    ResetGameState(state);
  } else {
    RestoreCheckpoint(state, checkpoint);
  }
  return DeathOutcome::LevelRestarts;
}

}  // namespace vk
