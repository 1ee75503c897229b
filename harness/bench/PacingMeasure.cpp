// Tick pacing, measured on any desktop window's play back end.
#include "harness/bench/PacingMeasure.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "harness/bench/BenchFigures.h"
#include "hosts/shell/TickPacer.h"
#include "platform/Machine.h"

namespace vk::bench {

namespace {

// How late bare sleeps to absolute deadlines wake on this machine, measured on a thread of their own while the
// ticks run: the floor under any pacing that sleeps.
class SleepProbe {
 public:
  SleepProbe() : thread_([this] { Run(); }) {}
  ~SleepProbe() {
    stop_ = true;
    thread_.join();
  }
  // The lateness of the sleeps since the last call, and starts anew.
  std::vector<double> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(late_, {});
  }

 private:
  void Run() {
    Clock::time_point deadline = Clock::now();
    while (!stop_) {
      deadline += std::chrono::milliseconds(7);
      std::this_thread::sleep_until(deadline);
      const double late = Ms(Clock::now() - deadline);
      std::lock_guard lock(mutex_);
      late_.push_back(late);
    }
  }

  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<double> late_;
  std::thread thread_;
};

}  // namespace

void MeasurePacing(PlayBackend& backend, int refreshRate) {
  Machine machine(backend);
  std::vector<Clock::time_point> sent;
  backend.SetFrameObserver([&](const ScreenState&) { sent.push_back(Clock::now()); });
  machine.SetScreenMode(ScreenMode::Graphics);
  SleepProbe probe;
  int x = 100;
  const auto tick = [&](float counts, std::vector<Clock::time_point>& ends, std::vector<Clock::time_point>& returns) {
    machine.MoveCursor(28, 1);
    machine.PrintText("(H)idastuksia jäljellä: ", false);
    machine.PrintNumber(5, true);
    machine.PlotPixel(static_cast<float>(x), 240, 6);
    machine.PlotPixel(static_cast<float>(x - 20), 240, 0);
    x = x < 600 ? x + 1 : 100;
    ends.push_back(Clock::now());
    machine.SpendDelay(counts);
    returns.push_back(Clock::now());
    machine.PollKey();
  };
  for (const auto& [name, counts] : {std::pair{"speed10", 5000.0f}, std::pair{"speed1", 1.0f}}) {
    std::vector<Clock::time_point> ends, returns;
    for (int i = 0; i < 20; ++i) tick(counts, ends, returns);  // settle
    ends.clear();
    returns.clear();
    sent.clear();
    probe.Take();
    const double cpuBefore = CpuSeconds();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 501; ++i) tick(counts, ends, returns);
    const double cpu = (CpuSeconds() - cpuBefore) / std::chrono::duration<double>(Clock::now() - start).count();
    const std::vector<double> sleeps = probe.Take();
    const double target = Ms(TickPacer::TickLength(counts));
    std::vector<double> periods, errors;
    for (std::size_t i = 1; i < returns.size(); ++i) {
      periods.push_back(Ms(returns[i] - returns[i - 1]));
      errors.push_back(std::abs(periods.back() - target));
    }
    // How old the shown picture may get: from the first tick drawn after one frame to the frame that shows it.
    double stalest = 0;
    std::size_t end = 0;
    for (std::size_t i = 1; i < sent.size(); ++i) {
      while (end < ends.size() && ends[end] <= sent[i - 1]) ++end;
      if (end < ends.size() && ends[end] < sent[i]) stalest = std::max(stalest, Ms(sent[i] - ends[end]));
    }
    const std::string prefix = std::string("pacing.") + name + ".";
    Print(prefix + "target_ms", target);
    Print(prefix + "median_ms", Percentile(periods, 0.5));
    Print(prefix + "median_error_percent", 100 * std::abs(Percentile(periods, 0.5) - target) / target);
    Print(prefix + "p99_abs_error_ms", Percentile(errors, 0.99));
    Print(prefix + "max_abs_error_ms", Percentile(errors, 1.0));
    Print(prefix + "cpu_percent", 100 * cpu);
    Print(prefix + "frames_per_second",
          static_cast<double>(sent.size()) / (Ms(returns.back() - returns.front()) / 1000));
    Print(prefix + "stalest_picture_ms", stalest);
    Print(prefix + "bare_sleep_p99_late_ms", Percentile(sleeps, 0.99));
    Print(prefix + "bare_sleep_max_late_ms", Percentile(sleeps, 1.0));
  }
  Print("pacing.refresh_ms", 1000.0 / refreshRate);
}

}  // namespace vk::bench
