// Moving the worm: the trail ring, the tail erase, the turn strips, the head step and the tick's delay.
#include "game/Worm.h"

#include "game/Colours.h"

namespace vk {
namespace {

constexpr float kStripLength = 20;

// The four turns that cut a strip beside the body: turns up or left only. The strip is one pixel off the
// tail point, on the side away from the new heading.
void CutTurnStrip(Machine& machine, float previous, float direction, float tailX, float tailY) {
  if (previous == direction) return;  // no turn, as on most ticks
  if (previous == 1 && direction == 4) {
    machine.DrawLine(tailX + 1, tailY, tailX + 1, tailY - kStripLength, colour::Black);
  } else if (previous == 3 && direction == 4) {
    machine.DrawLine(tailX + 1, tailY, tailX + 1, tailY + kStripLength, colour::Black);
  } else if (previous == 2 && direction == 1) {
    machine.DrawLine(tailX, tailY + 1, tailX + kStripLength, tailY + 1, colour::Black);
  } else if (previous == 4 && direction == 1) {
    machine.DrawLine(tailX, tailY + 1, tailX - kStripLength, tailY + 1, colour::Black);
  }
}

}  // namespace

void AdvanceWorm(GameSession& session) {
  GameState& state = session.state;
  Machine& machine = session.machine;

  state.trailIndex = state.trailIndex + 1;
  if (state.trailIndex > TrailRing::kSlots) state.trailIndex = 1;
  const int slot = static_cast<int>(state.trailIndex);
  session.ring.Slot(slot) = {state.headX, state.headY};

  // Deliberately the ring is never cleared: the first 20 tails of a run are points of the run before (or the
  // screen's corner in a game's first run), blackened on the fresh arena one per tick.
  const TrailPoint tail = session.ring.Slot(TrailRing::Partner(slot));
  machine.PlotPixel(tail.x, tail.y, colour::Black);

  // Deliberately kept: the strip blackens whatever lies beside the body, obstacles and the grey frame too, and
  // a gap cut in the exit channel's side lets the worm out of the arena.
  CutTurnStrip(machine, session.prevDirection, state.direction, tail.x, tail.y);

  const float direction = state.direction;
  if (direction == 1) {
    state.headY = state.headY - 1;
  } else if (direction == 2) {
    state.headX = state.headX + 1;
  } else if (direction == 3) {
    state.headY = state.headY + 1;
  } else if (direction == 4) {
    state.headX = state.headX - 1;
  }
}

float CountDelayOneByOne(float& delayCounter, float speedDelay) {
  float counts = 0;
  do {
    delayCounter = delayCounter + 1;
    counts = counts + 1;
  } while (delayCounter != speedDelay);
  return counts;
}

}  // namespace vk
