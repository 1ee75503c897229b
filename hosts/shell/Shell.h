// The window around the machine that play and watch share, on every host: when the screen is shown, when play
// is held, the tick's pacing, the cursor's blink, the pointer, fullscreen toggling. The host's window carries out
// what it decides.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "hosts/shell/ShellWindow.h"
#include "hosts/shell/TickPacer.h"
#include "hosts/shell/WindowOptions.h"
#include "platform/Console.h"

namespace vk {

// One press on the keyboard that is none of the window's own shortcuts (Alt+Enter, Alt+F4).
struct PressedKey {
  bool space;  // the Space bar, which pauses a watched script
  bool repeat;
  std::string key;  // its key value; empty for a printable key, whose character comes as typed text
};

// Where the window's keys go: to the program in play; to the viewer's own controls when a script is watched.
class KeyRoute {
 public:
  virtual ~KeyRoute() = default;
  virtual void KeyDown(Keyboard& keys, const PressedKey& press) = 0;
  // The key value of one typed character; only when the shell reads typed text. `repeat` when the key that
  // typed it is held and repeating.
  virtual void Typed(Keyboard& /*keys*/, std::string /*key*/, bool /*repeat*/) {}
  // True while the showing is held still: the time held does not count against any wait.
  virtual bool Holding() const { return false; }
};

// Closing the window, Alt+F4 and SIGINT/SIGTERM end the session from whichever call sees them, by throwing
// SessionClosed{0}. The screen is shown when it changed, at most about once a display refresh while ticks
// run, and whole again after a resize, an uncovering or a lost texture.
class Shell {
 public:
  using Clock = TickPacer::Clock;

  // `typedText`: whether typed text is read as keys (play) or not at all (a watched script). Play is held
  // while the window is away unless `options` say otherwise; a watched script is never held so.
  Shell(ShellWindow& window, KeyRoute& route, bool typedText, const WindowOptions& options = {});

  // A non-blocking look for events; one so soon after the last look is skipped.
  void Look(Console console);
  // The program waits for a key: the pacing starts over, the screen is shown, and events are handled until
  // a key is in the buffer. A line entry's cursor blinks meanwhile.
  void AwaitKey(Console console);
  // The same, giving up after a short wait without a key.
  void AwaitKeyBriefly(Console console);
  // A tick has drawn and made its busy-wait `counts`: its frame goes out when due, then its time passes. While
  // the window lacks the keyboard or is hidden, play waits here first, before the next tick.
  void EndTick(Console console, float counts);
  // Shows the screen and lets `length` pass, handling events.
  void Hold(Console console, Clock::duration length);
  // Handles every event already waiting.
  void PumpEvents(Console console);
  void PresentIfChanged(const ScreenState& screen);
  // True once the window was closed (its close button, Alt+F4, a signal).
  bool Closed() const { return closed_; }
  // The window's title: the game's name, and after it what the window is doing ("" for nothing).
  void SetTitleNote(const std::string& note);

  // Called with the screen each time a frame of it has gone to the display (for measuring latency).
  void SetFrameObserver(std::function<void(const ScreenState&)> observer) { onFrameSent_ = std::move(observer); }

 private:
  class Events;

  // Waits up to `timeoutMs` for an event, then handles it and any others waiting.
  void WaitForEvents(Console console, int timeoutMs);
  // After the events were read: the pointer as it should be, the window drawn again if it must be.
  void EventsRead(Console console);
  // Lets time pass until `deadline`, handling events as they come; a hold moves the deadline on.
  void WaitUntil(Console console, Clock::time_point deadline);
  void Present(const ScreenState& screen);
  [[noreturn]] void Close();
  void ToggleFullscreen();
  // Play waits until the window has the keyboard and is shown again.
  void HoldWhileAway(Console console);
  // Shows the pointer when it moved, hides it in full screen or once it has rested a while.
  void UpdatePointer(bool moved);

  ShellWindow& window_;
  KeyRoute& route_;
  TickPacer pacer_;
  Clock::duration frameInterval_;
  std::optional<Clock::time_point> unshownSince_;  // the end of the first tick whose drawing is not shown yet
  Clock::time_point lastLook_{};                   // when the display's events were last read, or found to be none
  std::uint64_t shownVersion_ = 0;
  bool shownAny_ = false;
  bool redrawNeeded_ = false;  // the window was resized, uncovered or lost its textures
  bool holdWhenAway_;
  bool unfocused_ = false;  // the keyboard went to another window
  bool hidden_ = false;     // minimised or unmapped
  bool covered_ = false;    // wholly under other windows
  bool Away() const { return unfocused_ || hidden_ || covered_; }
  std::optional<TextCursor> cursor_;  // the line entry's cursor while it is shown
  std::optional<TextCursor> shownCursor_;
  Clock::time_point lastPointerMove_{};
  bool pointerShown_ = true;
  std::string titleNote_;
  bool closed_ = false;
  std::function<void(const ScreenState&)> onFrameSent_;
};

}  // namespace vk
