// A game's loop of levels: start a level, run its ticks, then go on, start it again, or end the game.
#include "game/RunGame.h"

#include "game/GameKeys.h"
#include "game/GameSession.h"
#include "game/LevelFlow.h"
#include "game/Tick.h"

namespace vk {

void RunGame(Machine& machine, const float& speedDelay) {
  GameSession session(machine, speedDelay);
  GameState& state = session.state;

  machine.SetScreenMode(ScreenMode::Graphics);
  state.lives = 3;
  ResetGameState(state);

  // One flat loop over levels and deaths, so however long a game runs it never deepens the stack.
  for (;;) {
    StartLevel(machine, state);
    TickOutcome outcome = TickOutcome::GoesOn;
    while (outcome == TickOutcome::GoesOn) outcome = RunTick(session);

    if (outcome == TickOutcome::LevelExit) {
      CompleteLevel(state, session.checkpoint);
      continue;
    }
    if (outcome == TickOutcome::Died && LoseLife(state, session.checkpoint) == DeathOutcome::LevelRestarts) {
      continue;
    }
    ShowGameOver(machine, state.level);
    return;
  }
}

}  // namespace vk
