// What a host's window does for the shell: the shell decides what is shown and when, the window carries it out.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "hosts/picture/TextCursor.h"
#include "platform/ScreenState.h"

namespace vk {

// What one key press is to the window: a key for the program, one of the window's own shortcuts, or nothing.
struct KeyDownAction {
  enum class Kind { Nothing, Key, ToggleFullscreen, ToggleWholeScale, Close };
  Kind kind = Kind::Nothing;
  std::string key;  // the key value, for Kind::Key
  friend bool operator==(const KeyDownAction&, const KeyDownAction&) = default;
};

// What the window tells the shell of, as its events come.
class ShellEvents {
 public:
  virtual ~ShellEvents() = default;
  // The window's close button, Alt+F4, a signal: the session ends from here.
  [[noreturn]] virtual void CloseRequested() = 0;
  // The window must be drawn whole again (resized, uncovered, its textures lost).
  virtual void RedrawNeeded() = 0;
  // Shown again after being minimised or unmapped, or hidden so.
  virtual void Shown(bool shown) = 0;
  virtual void Focused(bool focused) = 0;
  // Wholly under other windows, or seen again.
  virtual void Covered(bool covered) = 0;
  // A key press: what it is, whether it is Space (the viewer's pause), whether it repeats.
  virtual void KeyDown(const KeyDownAction& action, bool space, bool repeat) = 0;
  // The key value of one typed character.
  virtual void Typed(std::string key, bool repeat) = 0;
  // A gamepad's button or stick gave a key, or a direction held on it repeats.
  virtual void GamepadKey(std::string key, bool repeat) = 0;
  virtual void PointerMoved() = 0;
  // A frame held back for a slow display has gone to it since the Show that held it.
  virtual void HeldFrameSent() {}
};

class ShellWindow {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~ShellWindow() = default;
  // Shows the screen, with `cursor` over it when there is one. Without `repaint` only what changed since the
  // last call is drawn and sent, and nothing at all when nothing changed. True when a frame went to the display.
  virtual bool Show(const ScreenState& screen, bool repaint, std::optional<TextCursor> cursor) = 0;
  // Switches between a window and the whole screen.
  virtual void ToggleFullscreen() = 0;
  virtual bool Fullscreen() const = 0;
  // Switches between whole-number scaling only and the smooth step to any size, and remembers it.
  virtual void ToggleWholeScale() = 0;
  // "Vinhakierukka", or "Vinhakierukka - `note`".
  virtual void SetTitle(const std::string& note) = 0;
  virtual void ShowPointer(bool shown) = 0;
  // How many frames a second the display shows.
  virtual int RefreshRate() const = 0;
  // Whether typed text is read at all.
  virtual void ReadTypedText(bool read) = 0;
  // Tells `events` of every event already waiting.
  virtual void PollEvents(ShellEvents& events) = 0;
  // Waits up to `timeoutMs` for the display to send something, then tells `events` of everything waiting. False
  // when the wait ended with nothing to tell.
  virtual bool WaitForEvents(int timeoutMs, ShellEvents& events) = 0;
  // Sleeps until `deadline`, to within the system's timer.
  virtual void SleepUntil(Clock::time_point deadline) = 0;
  // Waits towards `deadline`, telling `events` of whatever the display sends meanwhile; returns when it sent
  // something (true) or at the deadline, perhaps sooner (false). A window that can wait on its display to the
  // nanosecond does it in one wake; this one waits by milliseconds and sleeps the last of it.
  virtual bool WaitUntil(Clock::time_point deadline, ShellEvents& events) {
    const Clock::duration remaining = deadline - Clock::now();
    if (remaining > std::chrono::milliseconds(1)) {
      return WaitForEvents(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(remaining).count()),
                           events);
    }
    // Spinning the last 250 us kept no steadier pace on the pacing benchmark (median exact either way, p99
    // following the machine's own sleep lateness) and cost speed 1 three times the processor.
    SleepUntil(deadline);
    return false;
  }
};

}  // namespace vk
