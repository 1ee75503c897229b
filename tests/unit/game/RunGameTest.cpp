// Whole games: four attempts then game over, a quit, and a second game that starts from zero.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/RunGame.h"
#include "platform/Keyboard.h"
#include "tests/unit/TestBackend.h"

namespace vk::test {
namespace {

bool ShowsGameOver(const Machine& machine) {
  std::string text;
  for (int column = 34; column < 43; ++column) text += static_cast<char>(machine.Screen().GridCharacter(11, column));
  return text == "- Loppu -";
}

TEST(RunGame, AnUnsteeredWormUsesFourAttemptsOnTheRightWall) {
  TestBackend backend;
  Machine machine(backend);
  const float speedDelay = 1;
  backend.pending = {"a", "b", "c", "d", "e"};  // four level starts, then the game-over screen
  RunGame(machine, speedDelay);
  EXPECT_TRUE(backend.pending.empty());
  EXPECT_TRUE(ShowsGameOver(machine));
  EXPECT_EQ(machine.Screen().mode, ScreenMode::Graphics);
  // From column 320 to the wall at 550: 230 moves per attempt, the 231st tick dies.
  EXPECT_EQ(machine.TickCount(), 4u * 230u);
}

// Snapshots the screen when a chosen key is taken, to look inside a running game.
class WatchingBackend : public TestBackend {
 public:
  std::string watchedKey;
  std::optional<ScreenState> seen;
  void OnKeyTaken(Console console, const std::string& key, bool) override {
    if (key == watchedKey && !seen) seen = console.screen;
  }
};

TEST(RunGame, AConfirmedQuitEndsTheGameAndTheNextGameStartsFromZero) {
  WatchingBackend backend;
  Machine machine(backend);
  const float speedDelay = 10;

  // The first game: 30 ticks of ignored keys, then Esc and K.
  machine.Keys().Press("x");
  for (int i = 0; i < 29; ++i) machine.Keys().Press("z");
  machine.Keys().Press(keys::kEsc);
  machine.Keys().Press("K");
  backend.pending = {"q"};
  RunGame(machine, speedDelay);
  EXPECT_TRUE(ShowsGameOver(machine));
  EXPECT_EQ(machine.TickCount(), 30u);
  EXPECT_EQ(backend.lastCounts, 10);

  // The second game's first tail comes from a ring of zeros, not from the first game's trail.
  backend.watchedKey = "w";
  machine.Keys().Press("x");
  machine.Keys().Press("w");
  machine.Keys().Press(keys::kEsc);
  machine.Keys().Press("k");
  backend.pending = {"q"};
  RunGame(machine, speedDelay);
  ASSERT_TRUE(backend.seen.has_value());
  EXPECT_EQ(backend.seen->Pixel(0, 0), 0);
  EXPECT_EQ(backend.seen->Pixel(320, 240), 6);
  EXPECT_EQ(machine.TickCount(), 32u);
}

}  // namespace
}  // namespace vk::test
