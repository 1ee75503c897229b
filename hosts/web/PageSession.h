// What the page's back ends share: the picture shown, the keys typed, the player's requests and the tick pacing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hosts/script/Script.h"
#include "hosts/web/PageBridge.h"
#include "hosts/web/PageCanvas.h"
#include "platform/ScreenState.h"

namespace vk {

class Machine;

// The session the player asked for next with the page's controls.
struct NextSession {
  enum class Kind { Play, Watch };
  Kind kind = Kind::Play;
  Script script;  // Watch: the script, already read and checked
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
  page::State State() const { return state_; }

  // Lets the page run until `deadline` (on page::Now), or until a key wakes it when `wakeOnKey`. A request for
  // another session ends the running one: it throws SessionClosed after keeping the request.
  void SleepUntil(double deadline, bool wakeOnKey);
  void CheckRequests();
  // The request that ended the last session, if one did.
  std::optional<NextSession> TakeNext();
  // Waits for the player to ask for a session (after the end, or before a watch given in the address). With
  // `playIfRefused`, a script that cannot be watched starts play instead.
  NextSession AwaitRequest(bool playIfRefused);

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
  page::State state_ = page::State::Playing;
  bool lineWaiting_ = false;
  std::optional<NextSession> next_;
  bool refused_ = false;  // a script asked for could not be watched
  double deadline_ = 0;
  bool paced_ = false;
};

}  // namespace vk
