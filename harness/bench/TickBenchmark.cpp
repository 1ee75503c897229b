// The cost of whole game ticks on the in-memory machine at speed 1, with no time spent in the delay.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game/Arena.h"
#include "game/GameSession.h"
#include "game/GameState.h"
#include "game/Tick.h"
#include "platform/Backend.h"
#include "platform/Keyboard.h"
#include "platform/Machine.h"

namespace {

// Time stands still but for the clock, which moves on 3 hundredths a tick so that apples land all over the
// field; with `circling`, the worm is turned every 40 ticks and runs round a square above its start.
class BenchBackend : public vk::Backend {
 public:
  explicit BenchBackend(bool circling) : circling_(circling) {}

  int ReadClock() override { return clock_; }
  void CheckInput(vk::Console) override {}
  void AwaitKey(vk::Console console) override { console.keys.Press(" "); }
  void AwaitKeyBriefly(vk::Console console) override { console.keys.Press(" "); }
  void SpendTickDelay(vk::Console console, float) override {
    clock_ = (clock_ + 3) % 8'640'000;
    if (circling_ && ++ticks_ % 40 == 0) {
      static const std::string* const kTurns[4] = {&vk::keys::kUp, &vk::keys::kLeft, &vk::keys::kDown,
                                                   &vk::keys::kRight};
      console.keys.Press(*kTurns[ticks_ / 40 % 4]);
    }
  }
  void OnRunawayDraws(vk::Console) override {}

  void NewRun() { ticks_ = 0; }

 private:
  bool circling_;
  int clock_ = 8 * 360'000;
  std::uint64_t ticks_ = 0;
};

void StartAgain(vk::Machine& machine, vk::GameSession& session, BenchBackend& backend) {
  vk::ResetGameState(session.state);
  machine.ClearScreen();
  vk::DrawArena(machine, session.state.layout);
  backend.NewRun();
}

void RunTicks(benchmark::State& benchmarkState, bool circling) {
  BenchBackend backend(circling);
  vk::Machine machine(backend);
  const float speedDelay = 1;
  vk::GameSession session(machine, speedDelay);
  machine.SetScreenMode(vk::ScreenMode::Graphics);
  session.state.lives = 3;
  StartAgain(machine, session, backend);
  std::int64_t restarts = 0;
  for (auto _ : benchmarkState) {
    if (vk::RunTick(session) != vk::TickOutcome::GoesOn) {
      // The level is drawn again outside the measure: only ticks count.
      benchmarkState.PauseTiming();
      StartAgain(machine, session, backend);
      ++restarts;
      benchmarkState.ResumeTiming();
    }
  }
  benchmarkState.counters["restarts"] = static_cast<double>(restarts);
}

// Unsteered: 230 ticks to the right-hand wall, then the level again.
void BM_TickStraight(benchmark::State& state) {
  RunTicks(state, false);
}
// Turning every 40 ticks: turn strips, apples eaten on the way, the wall coming down until it kills.
void BM_TickCircling(benchmark::State& state) {
  RunTicks(state, true);
}

BENCHMARK(BM_TickStraight);
BENCHMARK(BM_TickCircling);

}  // namespace

BENCHMARK_MAIN();
