// A game on the test machine: level 1's values and arena drawn, ready for single ticks.
#pragma once

#include <gtest/gtest.h>

#include "game/Arena.h"
#include "game/GameSession.h"
#include "game/GameState.h"
#include "platform/Machine.h"
#include "tests/unit/TestBackend.h"

namespace vk::test {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    machine.SetScreenMode(ScreenMode::Graphics);
    session.state.lives = 3;
    ResetGameState(session.state);
    DrawArena(machine, session.state.layout);
  }

  int Pixel(int x, int y) const { return machine.ReadPixel(static_cast<float>(x), static_cast<float>(y)); }
  void Press(const std::string& key) { machine.Keys().Press(key); }

  TestBackend backend;
  Machine machine{backend};
  float speedDelay = 1;
  GameSession session{machine, speedDelay};
  GameState& state = session.state;
};

}  // namespace vk::test
