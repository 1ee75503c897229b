// The events of a tick between the status line and the worm's move: wall, slowdown, apple, bonus, head probe.
#pragma once

#include "game/GameSession.h"
#include "game/GameState.h"
#include "game/TickOutcome.h"
#include "platform/Machine.h"

namespace vk {

// The game's only way to a random number: reseed from the time of day, then Floor(r x span) + base.
// Inline: a tick of play draws two or three.
inline float RandomDraw(Machine& machine, float span, float base) {
  machine.Reseed(machine.TimeOfDay());
  const float r = machine.NextRandom();
  // The product is exact in double precision, so a span N gives 0 to N - 1 before the base.
  const double drawn = Machine::Floor(static_cast<double>(r) * static_cast<double>(span));
  return static_cast<float>(drawn) + base;
}

// wallCounter grows by wallIncrement; the wall steps down a row when it equals wallInterval exactly.
void AdvanceWallCounter(GameState& state);

// Counts a running slowdown's ticks and ends and charges it after slowdownLength of them.
void AdvanceSlowdownTimer(GameState& state);

// Two draws every tick until the level's apples are all eaten, placing an apple only when none is out.
void PlaceApple(GameSession& session);

// One draw of 1 to 1000 per tick until the bonus circle is out; a 50 places it.
void PlaceBonus(GameSession& session);

void ClampWallTop(GameState& state);

// The steps above in tick order.
void RunTickEvents(GameSession& session);

// Reads what the head is moving onto: death, level exit, an apple, the bonus circle; on going on, draws the
// head pixel.
TickOutcome ProbeHead(GameSession& session);

}  // namespace vk
