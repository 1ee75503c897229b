// One tick of play, its steps in the game's fixed order.
#pragma once

#include "game/GameSession.h"
#include "game/TickOutcome.h"

namespace vk {

// Status, wall and slowdown, apple and bonus, inner walls, head probe, move and delay, key. A death or a level
// exit found by the probe ends the tick there, before the move, the delay and the key.
TickOutcome RunTick(GameSession& session);

}  // namespace vk
