// A session with keys typed at odd moments and a clock that jumps is recorded, and its replay ends on the same
// screen.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "app/MainMenu.h"
#include "hosts/record/RecordingBackend.h"
#include "hosts/script/ScriptRun.h"
#include "platform/Keyboard.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramRun.h"

namespace vk {
namespace {

// Plays like an impatient player: keys typed during ticks and during waits, sometimes several at once, and a
// clock that moves unevenly. Ends the session after a budget of ticks and waits.
class RandomSessionBackend : public Backend {
 public:
  // With `splitter`, the ticks run so far are written now and then, as a long stretch of play has them.
  explicit RandomSessionBackend(unsigned seed, SessionRecorder* splitter = nullptr)
      : random_(seed), splitter_(splitter) {}

  int ReadClock() override { return clock_; }
  void CheckInput(Console) override {}
  void AwaitKey(Console console) override { Wait(console); }
  void AwaitKeyBriefly(Console console) override { Wait(console); }
  void SpendTickDelay(Console console, float) override {
    if (++ticks_ > kTickBudget) throw SessionClosed{};
    clock_ = (clock_ + Pick(0, 5)) % 8'640'000;
    if (Pick(0, 40) == 0) TypeSome(console);
    if (splitter_ != nullptr && Pick(0, 30) == 0) splitter_->WritePendingTicks();
  }
  void OnRunawayDraws(Console) override { throw SessionClosed{}; }

 private:
  static constexpr int kTickBudget = 20'000;
  static constexpr int kWaitBudget = 3'000;

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  void Wait(Console console) {
    if (++waits_ > kWaitBudget) throw SessionClosed{};
    clock_ = (clock_ + Pick(0, 300)) % 8'640'000;
    // A menu poll sometimes finds nothing for a while.
    if (Pick(0, 3) != 0) TypeSome(console);
  }
  void TypeSome(Console console) {
    static const std::string kKeys[] = {keys::kUp,    keys::kDown, keys::kLeft, keys::kRight, keys::kEnter,
                                        keys::kEnter, keys::kEsc,  "h",         "P",          "e",
                                        "k",          "1",         "0",         " ",          keys::kBackspace};
    const int count = Pick(0, 8) == 0 ? Pick(2, 4) : 1;
    for (int i = 0; i < count; ++i) console.keys.Press(kKeys[Pick(0, std::size(kKeys) - 1)]);
  }

  std::mt19937 random_;
  SessionRecorder* splitter_;
  int clock_ = 8 * 360'000;
  int ticks_ = 0;
  int waits_ = 0;
};

TEST(RecordReplay, ReplayOfARecordedSessionEndsOnTheSameScreen) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::ostringstream recording;
    SessionRecorder recorder([&recording](const std::string& line) {
      recording << line << '\n';
      return true;
    });
    RandomSessionBackend player(seed, seed > 3 ? &recorder : nullptr);
    RecordingBackend backend(player, recorder);
    Machine machine(backend);
    backend.Finish(RunProgram(machine, MainMenu).ProgramEnded());

    ScreenState replayed;
    const Script script = ParseScript(recording.str(), "recording");
    ASSERT_EQ(RunScript(script, MainMenu, &replayed), 0) << "seed " << seed;
    EXPECT_EQ(replayed.mode, machine.Screen().mode) << "seed " << seed;
    EXPECT_TRUE(replayed.pixels == machine.Screen().pixels) << "seed " << seed;
    EXPECT_TRUE(replayed.grid == machine.Screen().grid) << "seed " << seed;
    EXPECT_TRUE(replayed.text == machine.Screen().text) << "seed " << seed;
  }
}

// Starts a game (Enter at the menu, Space past the level start) and is closed in the delay of its 50th tick,
// just after the ticks so far were written, as a long stretch of play has them written every second.
class ClosedInPlayBackend : public Backend {
 public:
  explicit ClosedInPlayBackend(SessionRecorder& recorder) : recorder_(recorder) {}

  int ReadClock() override { return 8 * 360'000 + ticks_; }
  void CheckInput(Console) override {}
  void AwaitKey(Console console) override { PressNext(console); }
  void AwaitKeyBriefly(Console console) override { PressNext(console); }
  void SpendTickDelay(Console, float) override {
    if (++ticks_ < 50) return;
    recorder_.WritePendingTicks();
    throw SessionClosed{};
  }
  void OnRunawayDraws(Console) override { throw SessionClosed{}; }

 private:
  void PressNext(Console console) {
    if (presses_ == 2) throw SessionClosed{};  // the game never started: the test would prove nothing
    console.keys.Press(presses_++ == 0 ? keys::kEnter : " ");
  }

  SessionRecorder& recorder_;
  int ticks_ = 0;
  int presses_ = 0;
};

TEST(RecordReplay, ASessionClosedJustAfterItsTicksWereWrittenReplaysToItsLastTick) {
  std::ostringstream recording;
  SessionRecorder recorder([&recording](const std::string& line) {
    recording << line << '\n';
    return true;
  });
  ClosedInPlayBackend player(recorder);
  RecordingBackend backend(player, recorder);
  Machine machine(backend);
  backend.Finish(RunProgram(machine, MainMenu).ProgramEnded());
  ASSERT_EQ(machine.Screen().mode, ScreenMode::Graphics) << recording.str();

  ScreenState replayed;
  ASSERT_EQ(RunScript(ParseScript(recording.str(), "recording"), MainMenu, &replayed), 0);
  EXPECT_TRUE(replayed.pixels == machine.Screen().pixels) << recording.str();
  EXPECT_TRUE(replayed.text == machine.Screen().text) << recording.str();
}

// A stand longer than a day (a game paused over a weekend) is written as waits the runner reads, adding up to it.
TEST(RecordReplay, AStandOfMoreThanADayIsWrittenAsWaitsTheRunnerReads) {
  std::string recording;
  SessionRecorder recorder([&recording](const std::string& line) {
    recording += line + '\n';
    return true;
  });
  recorder.Waited(2 * kWaitLimit + 4243.98);
  recorder.KeyTaken(keys::kEnter, false);
  recorder.Finish(false, true);
  const Script script = ParseScript(recording, "recording");
  double total = 0;
  int waits = 0;
  for (const ScriptCommand& command : script.commands) {
    if (command.kind != ScriptCommand::Kind::Wait) continue;
    total += command.seconds;
    ++waits;
  }
  EXPECT_EQ(waits, 3) << recording;
  EXPECT_NEAR(total, 2 * kWaitLimit + 4243.98, 0.005) << recording;
}

}  // namespace
}  // namespace vk
