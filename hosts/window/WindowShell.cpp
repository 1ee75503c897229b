// The SDL window as the shell sees it: its display, its events and its waits.
#include "hosts/window/WindowShell.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>

#include "hosts/window/DisplayLoss.h"
#include "hosts/window/KeyTranslation.h"

namespace vk {

namespace {

// How often SDL is pumped while a gamepad is plugged in, for its buttons.
constexpr int kPadPollMs = 8;
// The longest SDL goes without being pumped while nothing happens.
constexpr auto kPumpInterval = std::chrono::seconds(1);
// How often a frame held back for a slow display is tried again.
constexpr int kHeldRetryMs = 2;

}  // namespace

WindowShell::WindowShell(const WindowOptions& options) : display_(options), displayWait_(display_.Window()) {}

void WindowShell::ReadTypedText(bool read) {
  if (read) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void WindowShell::Handle(ShellEvents& events, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      EndIfDisplayLost();  // a compositor gone is no player's close
      events.CloseRequested();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: events.CloseRequested(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          display_.SizeChanged();
          events.RedrawNeeded();
          break;
        case SDL_WINDOWEVENT_EXPOSED: events.RedrawNeeded(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: events.Shown(true); break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: events.Shown(false); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: events.Focused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: events.Focused(true); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      // Only the key pressed last repeats when held. SDL also calls a press a repeat when the key's release
      // came at the same millisecond as another key's press, as when keys are pressed one after another quickly.
      const bool repeat = event.key.repeat != 0 && event.key.keysym.scancode == lastDown_;
      lastDown_ = event.key.keysym.scancode;
      pressedScancode_ = event.key.keysym.scancode;
      pressedCapital_ = ((event.key.keysym.mod & KMOD_SHIFT) != 0) != ((event.key.keysym.mod & KMOD_CAPS) != 0);
      pressedRepeat_ = repeat;
      const KeyDownAction action = TranslateKeyDown(event.key.keysym.sym, event.key.keysym.mod, repeat);
      events.KeyDown(action, event.key.keysym.sym == SDLK_SPACE, repeat);
      break;
    }
    case SDL_TEXTINPUT:
      for (std::string& key : TranslateTextInput(event.text.text, pressedScancode_, pressedCapital_)) {
        events.Typed(std::move(key), pressedRepeat_);
      }
      // Text that comes without a press of its own (an input method's) has no key to stand for.
      pressedScancode_ = SDL_SCANCODE_UNKNOWN;
      pressedRepeat_ = false;
      break;
    case SDL_RENDER_DEVICE_RESET:
      display_.ResetTextures();
      events.RedrawNeeded();
      break;
    case SDL_RENDER_TARGETS_RESET: events.RedrawNeeded(); break;
    case SDL_MOUSEMOTION: events.PointerMoved(); break;
    case SDL_SYSWMEVENT:
      display_.Notice(*event.syswm.msg);
      if (const std::optional<bool> covered = X11Window::Covered(*event.syswm.msg)) events.Covered(*covered);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      if (std::optional<std::string> key = gamepads_.Handle(event)) events.GamepadKey(std::move(*key), false);
      break;
    default: break;
  }
}

void WindowShell::PollEvents(ShellEvents& events) {
  // SDL's pump costs a round of checks of its own, on every tick: it runs only when the display has sent
  // something, a pad is there to be read, or its housekeeping is due.
  if (displayWait_.Usable() && gamepads_.Count() == 0 && Clock::now() - lastPump_ < kPumpInterval &&
      !displayWait_.Pending()) {
    return;
  }
  Pump(events);
}

void WindowShell::Pump(ShellEvents& events) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(events, event);
  lastPump_ = Clock::now();
}

bool WindowShell::WaitUntil(Clock::time_point deadline, ShellEvents& events) {
  if (display_.SendHeld()) events.HeldFrameSent();
  if (display_.Holding()) deadline = std::min(deadline, Clock::now() + std::chrono::milliseconds(kHeldRetryMs));
  if (!displayWait_.Usable() || gamepads_.Count() > 0) return ShellWindow::WaitUntil(deadline, events);
  // One wake a tick: the wait on the display ends at the deadline itself, or at once for an event.
  if (!displayWait_.WaitUntil(deadline) && Clock::now() - lastPump_ < kPumpInterval) return false;
  Pump(events);
  return true;
}

bool WindowShell::WaitForEvents(int timeoutMs, ShellEvents& events) {
  if (display_.SendHeld()) events.HeldFrameSent();
  if (display_.Holding()) timeoutMs = std::min(timeoutMs, kHeldRetryMs);
  // A direction held on a gamepad repeats as a held key does, only into an empty buffer.
  if (const auto repeat = gamepads_.NextRepeat()) {
    const auto until = std::chrono::ceil<std::chrono::milliseconds>(*repeat - Clock::now()).count();
    timeoutMs = static_cast<int>(std::clamp<long>(until, 0, timeoutMs));
  }
  bool came = WaitForDisplay(timeoutMs, events);
  if (std::optional<std::string> key = gamepads_.Repeat(Clock::now())) {
    events.GamepadKey(std::move(*key), true);
    came = true;
  }
  return came;
}

bool WindowShell::WaitForDisplay(int timeoutMs, ShellEvents& events) {
  if (displayWait_.Usable()) {
    // SDL does some housekeeping (keeping the screen saver off) when pumped, so it is pumped now and then even
    // when nothing comes; a gamepad's buttons come only through the pump, so it is pumped often while one is in.
    const bool pads = gamepads_.Count() > 0;
    if (!displayWait_.Wait(pads ? std::min(timeoutMs, kPadPollMs) : timeoutMs) && !pads &&
        Clock::now() - lastPump_ < kPumpInterval) {
      return false;
    }
    Pump(events);
    return true;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeoutMs) == 0) return false;
  Handle(events, event);
  PollEvents(events);
  return true;
}

void WindowShell::SleepUntil(Clock::time_point deadline) {
  const auto sinceEpoch = deadline.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
  timespec until{};
  until.tv_sec = static_cast<time_t>(seconds.count());
  until.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count());
  // An interrupting signal just ends the sleep early; the caller looks at the time again.
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

void WindowShell::ShowPointer(bool shown) {
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace vk
