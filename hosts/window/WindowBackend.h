// The machine's back end in a desktop window: keys from the keyboard, the local time, paced ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "hosts/window/DisplayWait.h"
#include "hosts/window/TickPacer.h"
#include "hosts/window/WindowDisplay.h"
#include "platform/Backend.h"

union SDL_Event;

namespace vk {

// Closing the window, Alt+F4 and SIGINT/SIGTERM end the session from whichever call sees them, by throwing
// SessionClosed{0}.
class WindowBackend final : public Backend {
 public:
  WindowBackend();

  int ReadClock() override;
  void CheckInput(Machine& machine) override;
  void AwaitKey(Machine& machine) override;
  void AwaitKeyBriefly(Machine& machine) override;
  void SpendTickDelay(Machine& machine, float counts) override;
  void OnRunawayDraws(Machine& machine) override;

  // Called with the screen each time a frame of it has gone to the display (for measuring latency).
  void SetFrameObserver(std::function<void(const ScreenState&)> observer) { onFrameSent_ = std::move(observer); }
  WindowDisplay& Display() { return display_; }

 private:
  using Clock = TickPacer::Clock;

  void Handle(Machine& machine, const SDL_Event& event);
  // Handles every event already waiting.
  void PumpEvents(Machine& machine);
  // Waits up to `timeoutMs` for an event, then handles it and any others waiting.
  void WaitForEvents(Machine& machine, int timeoutMs);
  // Lets time pass until `deadline`, handling events as they come.
  void WaitUntil(Machine& machine, Clock::time_point deadline);
  void Present(const Machine& machine);
  void PresentIfChanged(const Machine& machine);

  WindowDisplay display_;
  DisplayWait displayWait_;
  TickPacer pacer_;
  Clock::duration frameInterval_;
  std::optional<Clock::time_point> unshownSince_;  // the end of the first tick whose drawing is not shown yet
  Clock::time_point lastLook_{};                   // when the display's events were last read, or found to be none
  Clock::time_point lastPump_{};                   // when SDL last read them
  std::uint64_t shownVersion_ = 0;
  bool shownAny_ = false;
  bool redrawNeeded_ = false;  // the window was resized, uncovered or lost its textures
  std::function<void(const ScreenState&)> onFrameSent_;
};

}  // namespace vk
