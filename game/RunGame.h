// One game, from level 1 to the game-over screen.
#pragma once

#include "platform/Machine.h"

namespace vk {

// Plays a game on the graphics screen with `speedDelay` delay counts per tick, and returns after the
// game-over screen, still on the graphics screen.
void RunGame(Machine& machine, const float& speedDelay);

}  // namespace vk
