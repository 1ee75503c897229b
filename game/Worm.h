// The worm's one-pixel move with its trail and tail erase, and the busy-wait that paces a tick.
#pragma once

#include "game/GameSession.h"
#include "game/GameState.h"
#include "platform/Machine.h"

namespace vk {

// Records the head in the ring, erases the tail point read 20 slots away, cuts the strip of a turn up or
// left, and moves the head one pixel; nothing is drawn at the new position until the next tick's probe.
void AdvanceWorm(GameSession& session);

// Counts delayCounter up to speedDelay one increment at a time, then lets the machine pass that time.
void WaitTick(Machine& machine, GameState& state, float speedDelay);

}  // namespace vk
