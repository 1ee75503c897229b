// The one key of each tick, the pause, the quit prompt and the game-over screen.
#pragma once

#include <string>
#include <string_view>

#include "game/GameSession.h"
#include "game/GameState.h"
#include "game/TickOutcome.h"
#include "platform/Machine.h"

namespace vk {

enum class QuitAnswer : bool { Resume, Quit };

// Acts on a key taken from the keyboard: steer, slowdown, pause or quit prompt. Quit only after a confirmed "K".
TickOutcome ActOnGameKey(GameSession& session, std::string_view key);

// Polls one key and acts on it. Inline: on most ticks of play none has come.
inline TickOutcome HandleGameKey(GameSession& session) {
  const std::string key = session.machine.PollKey();
  return key.empty() ? TickOutcome::GoesOn : ActOnGameKey(session, key);
}

// Shows the pause message until any key, which is consumed.
void PauseGame(Machine& machine);

// Asks whether to quit until "K" or "E" (either case) is answered.
QuitAnswer ConfirmQuit(Machine& machine);

// The level reached, then one key.
void ShowGameOver(Machine& machine, float level);

}  // namespace vk
