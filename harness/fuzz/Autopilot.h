// A player's eye and hand for headless play: it follows the worm's head and steers it to apples and the gate.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Machine.h"

namespace vk::fuzz {

// What the autopilot has seen of the program so far.
struct PlaySeen {
  std::uint64_t games = 0;        // play chosen in the menu
  std::uint64_t levelStarts = 0;  // first attempts, restarts after a death and levels reached
  std::uint64_t completions = 0;
  std::uint64_t gameOvers = 0;
  std::uint64_t lostTrack = 0;  // times the head was not where it had to be
  int highestLevel = 0;
};

// The head is never read from the game: it is followed from where every attempt starts, the keys each tick
// reads and the head pixel each tick draws. A back end hands it every key taken and every tick spent.
class Autopilot {
 public:
  // A new run of the program: nothing of the last one is followed any more.
  void Reset();
  // From Backend::OnKeyTaken.
  void KeyTaken(const Machine& machine, const std::string& key, bool byTickPoll);
  // From Backend::SpendTickDelay, before any key is pressed for the tick.
  void TickSpent(const Machine& machine);
  // The key that steers this tick ("" for none): towards the open gate, else the apple, away from harm.
  std::string Steer(const Machine& machine);

  bool Tracking() const { return tracking_; }
  const PlaySeen& Seen() const { return seen_; }

 private:
  void LevelStarted(int level);
  void FollowHead(const Machine& machine);
  int ClearRun(const Machine& machine, int direction, int reach) const;
  void FindApple(const Machine& machine);

  PlaySeen seen_;
  std::uint64_t ticks_ = 0;
  int levelInGame_ = 0;
  bool skipPending_ = false;
  bool tracking_ = false;
  bool fresh_ = false;
  int probeX_ = 0, probeY_ = 0;  // where the next tick probes
  int heading_ = 2;              // of the next tick's step
  int lastHeading_ = 2;          // of this tick's step
  bool apple_ = false;
  int appleX_ = 0, appleY_ = 0;
  int appleSearchWait_ = 0;
  int appleless_ = 0;  // ticks in a row with no apple to be seen
};

}  // namespace vk::fuzz
