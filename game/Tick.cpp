// One tick of play in its fixed order.
#include "game/Tick.h"

#include "game/Arena.h"
#include "game/GameKeys.h"
#include "game/TickEvents.h"
#include "game/Worm.h"

namespace vk {

TickOutcome RunTick(GameSession& session) {
  Machine& machine = session.machine;
  GameState& state = session.state;

  DrawStatus(machine, state);
  RunTickEvents(session);
  // Drawn before the probe, so a wall that has just crept onto the head's pixel kills in this
  // tick.
  DrawInnerWalls(machine, state);
  const TickOutcome probe = ProbeHead(session);
  if (probe != TickOutcome::GoesOn) return probe;
  AdvanceWorm(session);
  WaitTick(machine, state, session.speedDelay);
  // Saved before the key is handled, so after a turn the two headings differ during the next
  // tick's move.
  session.prevDirection = state.direction;
  return HandleGameKey(session);
}

}  // namespace vk
