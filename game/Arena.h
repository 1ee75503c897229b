// The arena drawn once per level, and the status line, lives marks, inner walls and gate drawn every tick.
#pragma once

#include "game/GameState.h"
#include "platform/Machine.h"

namespace vk {

// Obstacles of `layout`, the grey frame with its exit channel, the blue outline and the blue surround.
void DrawArena(Machine& machine, float layout);

// Lives marks, then the status line on text row 28.
void DrawStatus(Machine& machine, const GameState& state);

// The light-blue box whose top edge is the moving wall, then the gate, opened once no apples are owed.
void DrawInnerWalls(Machine& machine, GameState& state);

}  // namespace vk
