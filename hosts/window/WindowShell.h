// The SDL window as the shell sees it: its display, its events and its waits.
#pragma once

#include <SDL_scancode.h>

#include <optional>
#include <string>

#include "hosts/shell/ShellWindow.h"
#include "hosts/shell/WindowOptions.h"
#include "hosts/window/DisplayWait.h"
#include "hosts/window/Gamepads.h"
#include "hosts/window/WindowDisplay.h"

union SDL_Event;

namespace vk {

class WindowShell final : public ShellWindow {
 public:
  explicit WindowShell(const WindowOptions& options = {});

  bool Show(const ScreenState& screen, bool repaint, std::optional<TextCursor> cursor) override {
    return display_.Show(screen, repaint, cursor);
  }
  void ToggleFullscreen() override { display_.ToggleFullscreen(); }
  bool Fullscreen() const override { return display_.Fullscreen(); }
  void ToggleWholeScale() override { display_.ToggleWholeScale(); }
  void SetTitle(const std::string& note) override { display_.SetTitle(note); }
  void ShowPointer(bool shown) override;
  int RefreshRate() const override { return display_.RefreshRate(); }
  void ReadTypedText(bool read) override;
  void PollEvents(ShellEvents& events) override;
  bool WaitForEvents(int timeoutMs, ShellEvents& events) override;
  void SleepUntil(Clock::time_point deadline) override;
  bool WaitUntil(Clock::time_point deadline, ShellEvents& events) override;

  WindowDisplay& Display() { return display_; }

 private:
  void Handle(ShellEvents& events, const SDL_Event& event);
  bool WaitForDisplay(int timeoutMs, ShellEvents& events);
  // Reads every event SDL has, through its pump.
  void Pump(ShellEvents& events);

  WindowDisplay display_;
  DisplayWait displayWait_;
  Clock::time_point lastPump_{};                  // when SDL last read the events
  SDL_Scancode lastDown_ = SDL_SCANCODE_UNKNOWN;  // the key pressed last
  // The last key press, for the text it types.
  SDL_Scancode pressedScancode_ = SDL_SCANCODE_UNKNOWN;
  bool pressedCapital_ = false;
  bool pressedRepeat_ = false;
  Gamepads gamepads_;
};

}  // namespace vk
