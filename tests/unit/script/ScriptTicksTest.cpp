// The script runner's side of a tick: the clock steps round midnight, and a run of ticks or an idle ends on
// exactly its last tick.
#include <gtest/gtest.h>

#include <memory>

#include "hosts/script/Script.h"
#include "hosts/script/ScriptBackend.h"
#include "platform/Keyboard.h"
#include "platform/ScreenState.h"

namespace vk {
namespace {

struct ScriptTicks : ::testing::Test {
  Keyboard keys;
  std::unique_ptr<ScreenState> screen = std::make_unique<ScreenState>();
  Console console{keys, *screen};
};

TEST_F(ScriptTicks, TheClockStepsRoundMidnightAndTheTicksEndOnTheirLast) {
  const Script script = ParseScript("clock 23:59:59.98 +8639999\nticks 3\npress Enter\nticks 2\n", "steps.vks");
  ScriptBackend backend(script);
  ASSERT_TRUE(backend.Start(console));
  EXPECT_EQ(backend.ReadClock(), 8'639'998);
  // A step of a day less a hundredth goes back a hundredth each tick, across midnight.
  const int expected[] = {8'639'997, 8'639'996, 8'639'995, 8'639'994};
  for (const int clock : expected) {
    backend.SpendTickDelay(console, 0);
    EXPECT_EQ(backend.ReadClock(), clock);
    // The key comes with the third tick, not before.
    EXPECT_EQ(keys.Empty(), clock > 8'639'995) << clock;
  }
  EXPECT_THROW(backend.SpendTickDelay(console, 0), ScriptFinished);
  EXPECT_EQ(backend.ReadClock(), 8'639'993);

  const Script wrap = ParseScript("clock 23:59:59.99 +2\nticks 2\n", "wrap.vks");
  ScriptBackend wrapping(wrap);
  ASSERT_TRUE(wrapping.Start(console));
  wrapping.SpendTickDelay(console, 0);
  EXPECT_EQ(wrapping.ReadClock(), 1);
  EXPECT_THROW(wrapping.SpendTickDelay(console, 0), ScriptFinished);
  EXPECT_EQ(wrapping.ReadClock(), 3);
}

TEST_F(ScriptTicks, AnIdleFailsOnTheTickPastItsLimit) {
  const Script script = ParseScript("idle\n", "idle.vks");
  ScriptBackend backend(script);
  ASSERT_TRUE(backend.Start(console));
  for (std::uint64_t tick = 0; tick < ScriptBackend::kIdleTickLimit; ++tick) backend.SpendTickDelay(console, 0);
  try {
    backend.SpendTickDelay(console, 0);
    FAIL() << "the idle ran on past its limit";
  } catch (const ScriptError& error) {
    EXPECT_EQ(error.exitStatus, 2);
    EXPECT_NE(error.message.find("idle.vks:1: idle: the program has run more than 10000000 ticks"), std::string::npos)
        << error.message;
  }
}

}  // namespace
}  // namespace vk
