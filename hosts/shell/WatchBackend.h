// Showing a script in the window at the game's own pace: its keys drive the program, the viewer only watches.
#pragma once

#include "hosts/script/ScriptBackend.h"
#include "hosts/shell/Shell.h"

namespace vk {

// Ticks are paced as in play and `wait` holds the picture; dump, shot and expect are skipped. The viewer's
// keys never reach the program: Space pauses and resumes the showing, Esc or closing the window ends it.
class WatchBackend final : public ScriptBackend, private KeyRoute {
 public:
  // The title names the script's file, and says when the showing is paused.
  WatchBackend(const Script& script, ShellWindow& window, const WindowOptions& options);

  // The script has ended: its last picture stays until the viewer presses a key or closes the window.
  void HoldLastPicture(const ScreenState& screen);
  // True when the viewer ended the showing (Esc, closing the window) before the script's end.
  bool EndedByViewer() const { return endedByViewer_ || shell_.Closed(); }

  void AwaitKey(Console console) override;
  void AwaitKeyBriefly(Console console) override;
  void SpendTickDelay(Console console, float counts) override;

 protected:
  void HoldPicture(Console console, double seconds) override;

 private:
  void KeyDown(Keyboard& keys, const PressedKey& press) override;
  bool Holding() const override { return paused_; }

  void ShowState();

  std::string name_;
  Shell shell_;
  bool paused_ = false;
  bool atEnd_ = false;
  bool endKey_ = false;
  bool endedByViewer_ = false;
};

}  // namespace vk
