// Showing a script in the window at the game's own pace: its keys drive the program, the viewer only watches.
#pragma once

#include "hosts/script/ScriptBackend.h"
#include "hosts/window/TickPacer.h"
#include "hosts/window/WindowDisplay.h"

union SDL_Event;

namespace vk {

// Ticks are paced as in play and `wait` holds the picture; dump, shot and expect are skipped. The viewer's
// keys never reach the program: Space pauses and resumes the showing, Esc or closing the window ends it.
class WatchBackend final : public ScriptBackend {
 public:
  explicit WatchBackend(const Script& script);

  void AwaitKey(Machine& machine) override;
  void AwaitKeyBriefly(Machine& machine) override;
  void SpendTickDelay(Machine& machine, float counts) override;

 protected:
  void HoldPicture(Machine& machine, double seconds) override;

 private:
  using Clock = TickPacer::Clock;

  // Lets the showing stand until `deadline`, handling the viewer's keys; a pause moves the deadline on.
  void WaitUntil(const Machine& machine, Clock::time_point deadline);
  void Handle(const Machine& machine, const SDL_Event& event);
  void PresentIfChanged(const Machine& machine);

  WindowDisplay display_;
  TickPacer pacer_;
  Clock::duration frameInterval_;
  Clock::time_point lastPresent_{};
  std::uint64_t shownVersion_ = 0;
  bool shownAny_ = false;
  bool redrawNeeded_ = false;
  bool paused_ = false;
};

}  // namespace vk
