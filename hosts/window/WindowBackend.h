// The machine's back end in a desktop window: keys from the player's keyboard, the local time, paced ticks.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "hosts/window/WindowShell.h"
#include "platform/Backend.h"

namespace vk {

class WindowBackend final : public Backend, private KeyRoute {
 public:
  explicit WindowBackend(const WindowOptions& options = {}) : shell_(*this, true, options) {}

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
  WindowDisplay& Display() { return shell_.Display(); }

 private:
  // Every key the player presses or types goes to the program; a held key's repeats only into an empty buffer,
  // so that holding a key never queues presses that the game reads long after the key is let go.
  void KeyDown(Keyboard& keys, const PressedKey& press) override;
  void Typed(Keyboard& keys, std::string key, bool repeat) override;

  WindowShell shell_;
};

}  // namespace vk
