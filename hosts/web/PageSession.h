// What the page's back ends share: the picture shown, the keys typed, the player's requests and the tick pacing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "hosts/script/Script.h"
#include "hosts/web/PageBridge.h"
#include "hosts/web/PageCanvas.h"
#include "platform/ScreenState.h"

namespace vk {

class Machine;

// How a session on the page ended.
struct SessionEnd {
  bool programEnded = false;  // play: the program ended by itself, rather than the session being closed
  int status = 0;             // watch: the run's exit status, 0 when the script ran out or the viewer left
  bool requested = false;     // the player asked for another session
};

class PageSession {
 public:
  explicit PageSession(page::Settings settings) : settings_(std::move(settings)) {}

  const page::Settings& Settings() const { return settings_; }

  // The picture follows `screen` (the running machine's, or the last one of a session that has ended).
  void Follow(const ScreenState& screen);
  // The screen has perhaps changed: it is presented at the page's next animation frame.
  void Changed();
  // The line entry's cursor over the picture, while it shows.
  void SetCursor(std::optional<TextCursor> cursor);
  // At an animation frame, or at once when a test asks for the picture.
  void Present(int areaWidth, int areaHeight, bool wholeScale);
  PageCanvas& Canvas() { return canvas_; }
  // The area and mode of the last present, to present again at the same size.
  void PresentAgain() { Present(areaWidth_, areaHeight_, wholeScale_); }

  void SetState(page::State state);
  // Whether the program waits for a key of a line it reads; the page hears of each change.
  void SetLineWaiting(bool waiting);

  // Lets the page run until `deadline` (on page::Now), or until a key wakes it when `wakeOnKey`. A request for
  // another session ends the running one.
  void SleepUntil(double deadline, bool wakeOnKey);
  void CheckRequests();
  // What finishes the session when it ends (its recording, the page's end panel).
  void OnEnd(std::function<void(const SessionEnd&)> finish) { finish_ = std::move(finish); }
  // Ends the session where it stands, with no unwinding: the program stays on the stack, stopped for good, so its
  // screen and its recording stay as they were. The page starts the next session afresh.
  [[noreturn]] void End(const SessionEnd& end);

  // While the page is hidden or lacks the focus, stands before the next tick, saying so; the game never learns of
  // it, and the time away is not made up afterwards. A key or a request still reaches it.
  void HoldWhileAway();

  // The key value that a typed key stands for; nothing for a key the program cannot be given.
  static std::optional<std::string> KeyValue(const std::string& typed);

  // The moment a tick that finishes its drawing at `now` and made `counts` busy-wait counts is over. Ticks keep
  // to even deadlines, but a late one never brings a burst of short ticks after it.
  double NextDeadline(double now, float counts);
  // The program stood waiting: the next tick starts its own run of deadlines.
  void RestartPacing() { paced_ = false; }
  // How long a tick of `counts` busy-wait counts lasts, in milliseconds.
  static double TickLength(float counts);

 private:
  page::Settings settings_;
  PageCanvas canvas_;
  const ScreenState* screen_ = nullptr;
  std::uint64_t shownVersion_ = ~std::uint64_t{0};
  std::optional<TextCursor> cursor_;
  std::optional<TextCursor> shownCursor_;
  bool frameWanted_ = false;
  int areaWidth_ = 640;
  int areaHeight_ = 480;
  bool wholeScale_ = false;
  std::optional<page::State> state_;  // none told yet: the page still shows the session before
  bool lineWaiting_ = false;
  std::function<void(const SessionEnd&)> finish_;
  bool held_ = false;  // the page says that play holds while it is away
  double deadline_ = 0;
  bool paced_ = false;
};

}  // namespace vk
