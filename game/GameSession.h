// Everything one game keeps from its first level to game over, handed to each step of a tick.
#pragma once

#include "game/GameState.h"
#include "game/TrailRing.h"
#include "platform/Machine.h"

namespace vk {

// One call of RunGame owns one of these; all of it starts at zero, and nothing outlives the game.
struct GameSession {
  GameSession(Machine& machine, const float& speedDelay) : machine(machine), speedDelay(speedDelay) {}

  Machine& machine;
  const float& speedDelay;  // the menu's; the game only reads it
  GameState state{};
  LevelCheckpoint checkpoint{};
  // The ring and the last heading survive level starts and deaths, so a new run's first tail points and
  // turn strips come from the run before.
  TrailRing ring{};
  float prevDirection = 0;
  float appleX = 0;
  float appleY = 0;
  float bonusX = 0;
  float bonusY = 0;
};

}  // namespace vk
