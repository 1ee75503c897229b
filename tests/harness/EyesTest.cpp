// The autopilots' eyes read the game's own screens: each screen is told apart, the status line and the lives
// marks are read back, and the gate is seen to open.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/MainMenu.h"
#include "game/Arena.h"
#include "game/GameKeys.h"
#include "game/GameState.h"
#include "game/LevelFlow.h"
#include "harness/eyes/ScreenReading.h"
#include "screens/SpeedSetting.h"
#include "tests/unit/TestBackend.h"

namespace vk::eyes {
namespace {

// Stops the program at its first wait for a key, keeping the screen it waited on.
struct Looked {};
class LookingBackend : public test::TestBackend {
 public:
  std::optional<ScreenState> shown;
  void AwaitKey(Console console) override { Look(console.screen); }
  void AwaitKeyBriefly(Console console) override { Look(console.screen); }

 private:
  void Look(const ScreenState& screen) {
    shown = screen;
    throw Looked{};
  }
};

// Every screen the eyes know that `screen` is.
std::string Recognised(const ScreenState& screen) {
  std::string names;
  auto add = [&](bool shown, const std::string& name) {
    if (shown) names += (names.empty() ? "" : " ") + name;
  };
  add(MainMenuShown(screen), "menu");
  add(SpeedScreenShown(screen), "speed");
  const auto level = LevelStartShown(screen);
  add(level.has_value(), "level-start-" + std::to_string(level.value_or(0)));
  add(GameOverShown(screen), "game-over");
  add(QuitPromptShown(screen), "quit-prompt");
  add(PauseShown(screen), "pause");
  return names;
}

GameState LevelState(int level) {
  GameState state;
  ResetGameState(state);
  state.level = static_cast<float>(level);
  return state;
}

// The graphics screen with level 1's arena, as during play.
Machine& InGame(Machine& machine) {
  machine.SetScreenMode(ScreenMode::Graphics);
  DrawArena(machine, 1);
  return machine;
}

TEST(Eyes, TellTheGameScreensApart) {
  struct Case {
    std::function<void(Machine&)> show;
    const char* seen;
  };
  const Case cases[] = {
      {[](Machine& m) { MainMenu(m); }, "menu"},
      {[](Machine& m) {
         float speed = 1;
         AdjustSpeed(m, speed);
       },
       "speed"},
      {[](Machine& m) { StartLevel(InGame(m), LevelState(1)); }, "level-start-1"},
      {[](Machine& m) { StartLevel(InGame(m), LevelState(10)); }, "level-start-10"},
      {[](Machine& m) { ShowGameOver(InGame(m), 4); }, "game-over"},
      {[](Machine& m) { ConfirmQuit(InGame(m)); }, "quit-prompt"},
      {[](Machine& m) { PauseGame(InGame(m)); }, "pause"},
  };
  for (const Case& c : cases) {
    LookingBackend backend;
    Machine machine(backend);
    EXPECT_THROW(c.show(machine), Looked) << c.seen;
    ASSERT_TRUE(backend.shown) << c.seen;
    EXPECT_EQ(Recognised(*backend.shown), c.seen);
  }
}

TEST(Eyes, ReadTheStatusLineLivesAndGate) {
  test::TestBackend backend;
  Machine machine(backend);
  machine.SetScreenMode(ScreenMode::Graphics);
  GameState state = LevelState(7);
  state.lives = 2;
  state.slowdownsLeft = 3;
  state.applesCollected = 4;
  state.applesRequired = 12;
  state.applesToOpen = 8;
  DrawArena(machine, state.layout);
  DrawStatus(machine, state);
  DrawInnerWalls(machine, state);
  EXPECT_EQ(Recognised(machine.Screen()), "");
  const auto status = ReadStatus(machine.Screen());
  ASSERT_TRUE(status);
  EXPECT_EQ(status->slowdownsLeft, 3);
  EXPECT_EQ(status->applesCollected, 4);
  EXPECT_EQ(status->applesRequired, 12);
  EXPECT_EQ(status->level, 7);
  EXPECT_EQ(LivesMarks(machine.Screen()), 2);
  EXPECT_FALSE(GateOpen(machine.Screen()));

  state.applesToOpen = 0;
  DrawInnerWalls(machine, state);
  EXPECT_TRUE(GateOpen(machine.Screen()));
}

}  // namespace
}  // namespace vk::eyes
