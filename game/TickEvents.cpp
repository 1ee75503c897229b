// The wall's creep, the slowdown timer, apple and bonus placement, and the head probe's colour rules.
#include "game/TickEvents.h"

#include "game/Colours.h"

namespace vk {
namespace {

constexpr float kAppleRadius = 6;
constexpr float kBonusRadius = 3;
constexpr float kSpawnColumns = 488;
constexpr float kFirstSpawnColumn = 56;
constexpr float kSpawnTopMargin = 6;

}  // namespace

void AdvanceWallCounter(GameState& state) {
  state.wallCounter = state.wallCounter + state.wallIncrement;
  // Deliberately equality: once wallInterval is 0 or below (level 11 on) the wall never moves again.
  if (state.wallCounter == state.wallInterval) {
    state.wallTop = state.wallTop + 1;
    state.wallCounter = 0;
    state.spawnHeight = state.spawnHeight - 1;
  }
}

void AdvanceSlowdownTimer(GameState& state) {
  if (state.slowdownActive != 0) state.slowdownTicks = state.slowdownTicks + 1;
  // Charged when it ends, not when it starts, so the status line still counts a running slowdown.
  if (state.slowdownTicks == state.slowdownLength) {
    state.slowdownTicks = 0;
    state.wallIncrement = 1;
    state.slowdownActive = 0;
    state.slowdownsLeft = state.slowdownsLeft - 1;
  }
}

void PlaceApple(GameSession& session) {
  GameState& state = session.state;
  Machine& machine = session.machine;
  for (;;) {
    if (state.applesCollected == state.applesRequired) return;
    const float x = RandomDraw(machine, kSpawnColumns, kFirstSpawnColumn);
    const float y = RandomDraw(machine, state.spawnHeight, state.wallTop + kSpawnTopMargin);
    // The draws come before this test on purpose: they are made on every tick until the level's apples are in.
    if (state.applePresent != 0) return;
    // Only the centre is tested, so an apple may overlap an obstacle, the worm or the bonus circle.
    if (machine.ReadPixel(x, y) == colour::LightBlue) continue;
    machine.DrawCircle(x, y, kAppleRadius, colour::LightGreen);
    machine.FloodFill(x, y, colour::LightGreen);
    state.applePresent = 1;
    session.appleX = x;
    session.appleY = y;
    return;
  }
}

void PlaceBonus(GameSession& session) {
  GameState& state = session.state;
  Machine& machine = session.machine;
  if (state.bonusShown != 0) return;
  if (RandomDraw(machine, 1000, 1) != 50) return;
  float x = 0;
  float y = 0;
  do {
    x = RandomDraw(machine, kSpawnColumns, kFirstSpawnColumn);
    y = RandomDraw(machine, state.spawnHeight, state.wallTop + kSpawnTopMargin);
  } while (machine.ReadPixel(x, y) == colour::LightBlue);
  machine.DrawCircle(x, y, kBonusRadius, colour::DarkGrey);
  state.bonusShown = 1;
  machine.FloodFill(x, y, colour::DarkGrey);
  session.bonusX = x;
  session.bonusY = y;
}

void ClampWallTop(GameState& state) {
  // spawnHeight is left falling, also below 0, which narrows and then turns the spawn band upward.
  if (state.wallTop > 399) state.wallTop = 400;
}

void RunTickEvents(GameSession& session) {
  AdvanceWallCounter(session.state);
  AdvanceSlowdownTimer(session.state);
  PlaceApple(session);
  PlaceBonus(session);
  ClampWallTop(session.state);
}

TickOutcome ProbeHead(GameSession& session) {
  GameState& state = session.state;
  Machine& machine = session.machine;
  const float x = state.headX;
  const float y = state.headY;

  // Read again only after something is drawn.
  int probed = machine.ReadPixel(x, y);
  if (probed == colour::LightBlue) return TickOutcome::Died;
  if (probed == colour::Brown) return TickOutcome::Died;
  if (probed == colour::Green) return TickOutcome::Died;
  if (probed == colour::LightGrey) return TickOutcome::LevelExit;

  if (probed == colour::LightGreen) {
    // Deliberately the whole radius-6 disc is blackened from the kept centre: it bites into whatever the apple
    // overlapped, and a piece cut off by a turn strip stays green and counts again for each pixel the head meets.
    machine.DrawCircle(session.appleX, session.appleY, kAppleRadius, colour::Black);
    machine.FloodFill(session.appleX, session.appleY, colour::Black);
    state.applePresent = 0;
    state.applesToOpen = state.applesToOpen - 1;
    state.applesCollected = state.applesCollected + 1;
    probed = machine.ReadPixel(x, y);
  }

  if (state.bonusTaken == 0 && probed == colour::DarkGrey) {
    state.slowdownsLeft = state.slowdownsLeft + 2;
    state.bonusTaken = 1;
    // Deliberately erased with the apple's radius, not its own: a ring around it is blackened too.
    machine.DrawCircle(session.bonusX, session.bonusY, kAppleRadius, colour::Black);
    machine.FloodFill(session.bonusX, session.bonusY, colour::Black);
  }

  machine.PlotPixel(x, y, colour::Brown);
  return TickOutcome::GoesOn;
}

}  // namespace vk
