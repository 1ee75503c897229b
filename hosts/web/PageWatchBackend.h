// Showing a script on the page at the game's own pace: its keys drive the program, the viewer only watches.
#pragma once

#include "hosts/script/ScriptBackend.h"
#include "hosts/web/PageSession.h"

namespace vk {

// Ticks are paced as in play and `wait` holds the picture; dump, shot and expect are skipped. The viewer's keys
// never reach the program: Space pauses and resumes the showing, Esc ends it.
class PageWatchBackend final : public ScriptBackend {
 public:
  PageWatchBackend(const Script& script, PageSession& session) : ScriptBackend(script, false), session_(session) {}

  void AwaitKey(Console console) override;
  void AwaitKeyBriefly(Console console) override;
  void SpendTickDelay(Console console, float counts) override;
  void OnProgramEnd(Console console) override;

 protected:
  void HoldPicture(Console console, double seconds) override;
  void OnScriptEnd(const ScriptError* error) const override;

 private:
  // Lets the showing stand until `deadline`, handling the viewer's keys; a pause moves the deadline on.
  void WaitUntil(double deadline);
  void HandleViewerKeys();
  void Show(const ScreenState& screen);

  PageSession& session_;
  bool paused_ = false;
};

}  // namespace vk
