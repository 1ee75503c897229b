// How a tick of play ends: the game goes on, or the worm died, left the level, or the player quit.
#pragma once

#include <cstdint>

namespace vk {

enum class TickOutcome : std::uint8_t { GoesOn, Died, LevelExit, Quit };

}  // namespace vk
