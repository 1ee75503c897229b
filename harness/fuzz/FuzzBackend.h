// A back end that plays the whole program from fuzz input: bytes become keys, stretches of play and clock moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/fuzz/Autopilot.h"
#include "platform/Backend.h"
#include "platform/Machine.h"

namespace vk::fuzz {

// Bounds on the work one input may cause; the session is closed (SessionClosed) when one is reached.
struct FuzzLimits {
  std::uint64_t ticks = 12'000;
  std::uint64_t keyWaits = 4'000;
  std::uint64_t keys = 40'000;
};

// Input bytes, read one event at a time whenever the program waits for a key or a tick has spent its delay:
//   0x00-0xBF  one key from a small alphabet weighted towards the keys that mean something (0xBE and 0xBF:
//              the next byte as any ordinary or extended key)
//   0xC0-0xCF  let some ticks pass with no key (1 to 2000)
//   0xD0-0xD4  set how far the clock moves per tick
//   0xD5-0xD7  let the autopilot play for some ticks (300 to 6000), answering level starts, pauses and the
//              game over until the menu is back, so that the keys after it find the game on a later level
//   0xD8-0xDF  set the clock to a moment of the day (midnight and its neighbours among them)
//   0xE0-0xEF  the next key pressed many times at once (2 to 10000)
//   0xF0-0xFF  the next 2 to 17 bytes pressed as keys at once
// Once the input is used up the session closes at the next point where it would read more.
class FuzzBackend : public Backend {
 public:
  FuzzBackend(const std::uint8_t* data, std::size_t size, FuzzLimits limits = {});

  int ReadClock() override { return clock_; }
  void CheckInput(Console) override {}
  void AwaitKey(Console console) override { AwaitAnyKey(console); }
  void AwaitKeyBriefly(Console console) override { AwaitAnyKey(console); }
  void SpendTickDelay(Console console, float counts) override;
  [[noreturn]] void OnRunawayDraws(Console console) override;
  void OnKeyTaken(Console, const std::string& key, bool byTickPoll) override {
    pilot_.KeyTaken(*machine_, key, byTickPoll);
  }

  // The autopilot steers by more than a back end is handed (pixels, a half-read extended key): it reads the
  // machine itself. Set before the program runs.
  void Watch(const Machine& machine) { machine_ = &machine; }

  std::uint64_t Ticks() const { return ticks_; }

 private:
  void AwaitAnyKey(Console console);
  // While the autopilot plays, it answers the graphics screen's waits itself; true if it pressed a key.
  bool PilotAnswers(Console console);
  // Carries out the next event; false when the input is used up.
  bool NextEvent(Console console);
  // The key the next bytes stand for; false when the input ends first.
  bool ReadKey(std::string& key);
  void Press(Console console, const std::string& key);
  void MoveClock(std::uint64_t hundredths);

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
  FuzzLimits limits_;
  std::uint64_t ticks_ = 0;
  std::uint64_t keyWaits_ = 0;
  std::uint64_t keys_ = 0;
  std::uint64_t quietTicks_ = 0;  // ticks still to pass before the next event
  std::uint64_t pilotTicks_ = 0;  // ticks still to play on the autopilot
  Autopilot pilot_;
  const Machine* machine_ = nullptr;
  int clock_ = 12 * 360'000;
  int clockStep_ = 3;
};

}  // namespace vk::fuzz
