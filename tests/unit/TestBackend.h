// A back end for unit tests: a fixed clock, keys queued by the test, and a limit on how long it may wait.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>

#include "platform/Backend.h"
#include "platform/Machine.h"

namespace vk::test {

// Thrown when the program waits for a key that the test never queued.
struct OutOfKeys : std::runtime_error {
  OutOfKeys() : std::runtime_error("the program waits for a key and the test has queued none") {}
};

class TestBackend : public Backend {
 public:
  int clock = 12 * 360000;          // hundredths since midnight
  int clockStep = 0;                // added after each tick's delay
  std::deque<std::string> pending;  // fed one at a time when the program waits
  std::uint64_t tickDelays = 0;
  float lastCounts = 0;

  int ReadClock() override { return clock; }
  void CheckInput(Console) override {}
  void AwaitKey(Console console) override { Feed(console); }
  void AwaitKeyBriefly(Console console) override { Feed(console); }
  void SpendTickDelay(Console, float counts) override {
    ++tickDelays;
    lastCounts = counts;
    clock = (clock + clockStep) % 8640000;
  }
  void OnRunawayDraws(Console) override { throw std::runtime_error("runaway random draws"); }

 private:
  void Feed(Console console) {
    if (pending.empty()) throw OutOfKeys();
    console.keys.Press(pending.front());
    pending.pop_front();
  }
};

}  // namespace vk::test
