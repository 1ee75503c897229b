// The worm's one-pixel move with its trail and tail erase, and the busy-wait that paces a tick.
#pragma once

#include <cstdint>
#include <optional>

#include "game/GameSession.h"
#include "game/GameState.h"
#include "platform/Machine.h"

namespace vk {

// Records the head in the ring, erases the tail point read 20 slots away, cuts the strip of a turn up or
// left, and moves the head one pixel; nothing is drawn at the new position until the next tick's probe.
void AdvanceWorm(GameSession& session);

// The tick's busy-wait as written: one increment of delayCounter at a time until it equals speedDelay.
// Returns the counts made; it never ends if speedDelay cannot be reached.
float CountDelayOneByOne(float& delayCounter, float speedDelay);
// The same end state at once, when it is certain: both whole numbers, 0 <= delayCounter < speedDelay <= 2^24
// (always so for the delays the speed screen sets). Otherwise nothing, and delayCounter is left alone.
// Inline: every tick of play asks.
inline std::optional<float> CountDelayAtOnce(float& delayCounter, float speedDelay) {
  // Every whole number up to 2^24 is exact in single precision, so from a whole count below a whole
  // speedDelay the increments reach speedDelay exactly and stop there.
  constexpr float kLastExactWhole = 16'777'216.0f;
  if (!(delayCounter >= 0 && delayCounter < speedDelay && speedDelay <= kLastExactWhole)) return std::nullopt;
  if (static_cast<float>(static_cast<std::int32_t>(delayCounter)) != delayCounter ||
      static_cast<float>(static_cast<std::int32_t>(speedDelay)) != speedDelay) {
    return std::nullopt;
  }
  const float counts = speedDelay - delayCounter;
  delayCounter = speedDelay;
  return counts;
}

// Counts delayCounter up to speedDelay, then sets it to 0 and lets the machine pass that time. Inline, as the
// tick's last step.
inline void WaitTick(Machine& machine, GameState& state, float speedDelay) {
  // Nobody watches the counter go up: where its end is certain it is counted at once.
  const std::optional<float> atOnce = CountDelayAtOnce(state.delayCounter, speedDelay);
  const float counts = atOnce ? *atOnce : CountDelayOneByOne(state.delayCounter, speedDelay);
  state.delayCounter = 0;
  machine.SpendDelay(counts);
}

}  // namespace vk
