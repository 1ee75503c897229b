// Entering a level, completing it, and losing a life: the steps between runs of ticks.
#pragma once

#include <cstdint>

#include "game/GameState.h"
#include "platform/Machine.h"

namespace vk {

enum class DeathOutcome : std::uint8_t { LevelRestarts, GameOver };

// The level start screen until a key, then the arena of the current layout.
void StartLevel(Machine& machine, const GameState& state);

// The next level's values, and the checkpoint of them; the caller starts the level.
void CompleteLevel(GameState& state, LevelCheckpoint& checkpoint);

// With a spare life, takes it and brings back the level's start (level 1's from scratch, later levels' from
// the checkpoint); the caller starts the level again. With none, nothing changes and the game is over.
DeathOutcome LoseLife(GameState& state, const LevelCheckpoint& checkpoint);

}  // namespace vk
