// A back end that plays: it starts a game from the main menu, steers the worm by what the screen shows, and
// ends the session where its options ask.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/autopilot/Planner.h"
#include "harness/eyes/ScreenReading.h"
#include "platform/Backend.h"
#include "platform/Machine.h"
#include "platform/Raster.h"

namespace vk::autopilot {

// What to do once the levels asked for are complete, on the level after them.
enum class Finale {
  Stop,    // end the session: at the level start screen, or after the tick that ate the last apple asked for
  Quit,    // Esc and K: end at the game-over screen
  Die,     // stop steering: end at the level start screen after the death
  Pause,   // P: end in the pause
  Escape,  // eat every apple, leave the arena through a gap cut beside the exit channel, run off the screen
};

struct Options {
  int levels = 1;
  Finale finale = Finale::Stop;
  int apples = 0;      // apples to eat on the last level before the finale (Escape eats them all)
  bool bonus = false;  // also eat the bonus circle there, waiting for it if need be
  int offscreenTicks = 3000;
  int clock = 8 * 360'000;     // hundredths since midnight
  int clockStep = 3;           // hundredths per tick
  std::string startKey = " ";  // pressed at the first level start screen
  bool split = true;           // before the last level, cut each apple in two so that its pieces count again
  std::uint64_t tickLimit = 3'000'000;
  bool trace = false;  // a line on standard error for each apple, death and level
};

class AutopilotBackend : public Backend {
 public:
  explicit AutopilotBackend(const Options& options);

  int ReadClock() override { return clock_; }
  void CheckInput(Console) override {}
  void AwaitKey(Console console) override;
  void AwaitKeyBriefly(Console console) override;
  void SpendTickDelay(Console console, float counts) override;
  void OnRunawayDraws(Console console) override;

  // After the session: whether it ended where the options asked, and if not, why.
  bool Succeeded() const { return succeeded_; }
  const std::string& Failure() const { return failure_; }
  std::string Summary() const;

 private:
  struct BodyPixel {
    int x;
    int y;
    int tick;  // the run's tick that plotted it; the tail erase takes it 20 ticks later
  };
  enum class EscapeStage { Apples, Approach, Descend, Sideways, Climb, Out };
  // What the worm steers for, and whether it may run over apples on the way.
  struct Wants {
    bool apples;
    bool bonus;
    bool exit;
    bool applesPassable;
    bool approach;  // the top of the exit channel's right-hand column, heading down
    bool split;     // an apple cut in two first
  };
  enum class Aim { Target, Waypoint, Split };
  // What the worm's own drawing does along a plan: the tail erases, the turn strips and the apples it eats.
  struct Outcome {
    bool survives = true;
    int applesEaten = 0;
  };

  [[noreturn]] void Close();
  [[noreturn]] void Fail(const std::string& why);

  bool OnLastLevel() const { return level_ == options_.levels + 1; }
  int WantedApples(const eyes::StatusLine& status) const;
  void StartRun(const eyes::StatusLine& status, int lives);
  void AdvanceModel(const ScreenState& screen);
  std::string Decide(const ScreenState& screen, const eyes::StatusLine& status);
  // The way out of the arena once the gate is open.
  std::string Escape(const ScreenState& screen);

  // The heading to take next by the plan, replanning when it no longer holds; with no plan at all, the heading
  // that leaves the most room.
  int Steer(const ScreenState& screen, const Wants& wants);
  bool Blocked(const ScreenState& screen, int x, int y, int depth, bool applesPassable, bool exitWanted) const;
  Outcome Simulate(const ScreenState& screen, const std::vector<Step>& plan, int appleX, int appleY);
  std::optional<std::vector<Step>> PlanSplit(const ScreenState& screen);
  int FrozenUntil() const;
  int SteerToDeath(const ScreenState& screen);
  int PredictedWallTop(int depth) const;
  int Survive(const ScreenState& screen, bool applesPassable);
  std::string KeyFor(int heading);

  Options options_;
  Planner planner_;
  int clock_;
  std::uint64_t sessionTicks_ = 0;
  bool gameStarted_ = false;
  bool firstLevelStart_ = true;
  bool runStarting_ = false;
  bool quitAsked_ = false;
  bool pauseAsked_ = false;
  bool steeringOff_ = false;
  bool succeeded_ = false;
  std::string failure_;

  // The run: one attempt at a level, from its start screen to a death or the exit.
  int level_ = 0;
  int lives_ = -1;
  int runTick_ = 0;
  int headX_ = 320;  // where the next tick probes
  int headY_ = 240;
  int heading_ = kRight;  // the heading of the next move
  int nextProbeColour_ = 0;
  std::deque<BodyPixel> body_;
  std::vector<int> plotTick_;  // per pixel: the tick that plotted the worm there, or -1
  int wallTop_ = 25;
  int slowdownEnd_ = -1;  // the tick on which the running slowdown ends
  int applesEaten_ = 0;
  bool bonusEaten_ = false;
  bool gateOpen_ = false;
  bool applePresent_ = false;
  bool bonusPresent_ = false;

  // Slowdowns hold the wall all the time from level 6 on (but on the last level), and anywhere while the
  // apple could not be reached in time otherwise.
  bool holdWall_ = false;  // keep the wall held with every slowdown left
  int slowdownsLeftNow_ = 0;
  int stuckTicks_ = 0;  // ticks with no apple to be seen and the gate closed
  std::unique_ptr<Pixels> simulated_ = std::make_unique<Pixels>();
  FillStack fillStack_;

  std::vector<Step> plan_;
  std::size_t planNext_ = 0;
  Aim planAim_ = Aim::Target;
  std::uint32_t planSignature_ = 0;
  int waypoint_ = 0;

  EscapeStage escape_ = EscapeStage::Apples;
  int offscreenTicks_ = 0;

  // For the summary.
  int levelsCompleted_ = 0;
  int deaths_ = 0;
  int bonusesEaten_ = 0;
};

}  // namespace vk::autopilot
