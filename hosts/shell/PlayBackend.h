// The machine's back end in a desktop window: keys from the player's keyboard, the local time, paced ticks.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "hosts/shell/Shell.h"
#include "platform/Backend.h"

namespace vk {

class PlayBackend : public Backend, private KeyRoute {
 public:
  PlayBackend(ShellWindow& window, const WindowOptions& options) : shell_(window, *this, true, options) {}

  int ReadClock() override;
  void CheckInput(Console console) override;
  void AwaitKey(Console console) override;
  void AwaitKeyBriefly(Console console) override;
  void SpendTickDelay(Console console, float counts) override;
  void OnRunawayDraws(Console console) override;

  // Called with the screen each time a frame of it has gone to the display (for measuring latency).
  void SetFrameObserver(std::function<void(const ScreenState&)> observer) {
    shell_.SetFrameObserver(std::move(observer));
  }

 private:
  // Every key the player presses or types goes to the program.
  void KeyDown(Keyboard& keys, const PressedKey& press) override;
  void Typed(Keyboard& keys, std::string key, bool repeat) override;

  Shell shell_;
};

}  // namespace vk
