// Showing a script in the window at the game's own pace: its keys drive the program, the viewer only watches.
#pragma once

#include "hosts/script/ScriptBackend.h"
#include "hosts/window/WindowShell.h"

namespace vk {

// Ticks are paced as in play and `wait` holds the picture; dump, shot and expect are skipped. The viewer's
// keys never reach the program: Space pauses and resumes the showing, Esc or closing the window ends it.
class WatchBackend final : public ScriptBackend, private KeyRoute {
 public:
  explicit WatchBackend(const Script& script) : ScriptBackend(script, false), shell_(*this, false) {}

  void AwaitKey(Machine& machine) override;
  void AwaitKeyBriefly(Machine& machine) override;
  void SpendTickDelay(Machine& machine, float counts) override;

 protected:
  void HoldPicture(Machine& machine, double seconds) override;

 private:
  void KeyDown(Keyboard& keys, const PressedKey& press) override;
  bool Holding() const override { return paused_; }

  WindowShell shell_;
  bool paused_ = false;
};

}  // namespace vk
