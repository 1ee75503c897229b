// How long a game tick lasts in the window, and the even deadlines that ticks are paced against.
#pragma once

#include <chrono>

namespace vk {

class TickPacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Further behind than this (a slow moment, or the program sat waiting for a key), the lost time is dropped
  // rather than made up by racing through ticks.
  static constexpr std::chrono::milliseconds kMaxBacklog{100};

  // The length of a tick whose busy-wait made `counts` counts.
  static Clock::duration TickLength(float counts);

  // The moment that the tick ending its drawing at `now` is over: one tick length after the previous deadline,
  // or after `now` when there is none or it lies too far back.
  Clock::time_point NextDeadline(Clock::time_point now, float counts);

  // The program sat waiting for a key: the next tick starts a new grid, as the busy-wait it stands for would
  // have started after the wait.
  void Restart() { started_ = false; }

 private:
  Clock::time_point deadline_{};
  bool started_ = false;
};

}  // namespace vk
