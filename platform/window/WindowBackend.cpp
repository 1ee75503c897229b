// Keys, clock, pacing and presenting for the machine in a window.
#include "platform/window/WindowBackend.h"

#include <SDL.h>
#include <time.h>

#include "platform/Machine.h"
#include "platform/ProgramEnd.h"
#include "platform/window/KeyTranslation.h"

namespace vk {

namespace {

// The last stretch before a tick's deadline is spun, since sleeps wake a little late.
constexpr auto kSpinTime = std::chrono::microseconds(250);
// How long one wait for a key may block before looking again (a close or a signal wakes it sooner).
constexpr int kKeyWaitMs = 250;
// The brief wait of a polling loop: short enough not to be felt, long enough not to spin a core.
constexpr int kBriefWaitMs = 10;

void SleepUntil(std::chrono::steady_clock::time_point moment) {
  const auto sinceEpoch = moment.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
  timespec until{};
  until.tv_sec = static_cast<time_t>(seconds.count());
  until.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count());
  // An interrupting signal just ends the sleep early; the caller looks at the time again.
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

}  // namespace

WindowBackend::WindowBackend()
    : frameInterval_(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / display_.RefreshRate()) {
  SDL_StartTextInput();
}

int WindowBackend::ReadClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int second = local.tm_sec < 59 ? local.tm_sec : 59;  // a leap second stays within the day
  return ((local.tm_hour * 60 + local.tm_min) * 60 + second) * 100 + static_cast<int>(now.tv_nsec / 10'000'000);
}

void WindowBackend::CheckInput(Machine& machine) { PumpEvents(machine); }

void WindowBackend::AwaitKey(Machine& machine) {
  PresentIfChanged(machine);
  while (machine.Keys().Empty()) WaitForEvents(machine, kKeyWaitMs);
}

void WindowBackend::AwaitKeyBriefly(Machine& machine) {
  PresentIfChanged(machine);
  if (machine.Keys().Empty()) WaitForEvents(machine, kBriefWaitMs);
}

void WindowBackend::SpendTickDelay(Machine& machine, float counts) {
  const Clock::time_point now = Clock::now();
  // The deadline is taken before presenting, so the time a frame costs is part of the tick, not added to it.
  const Clock::time_point deadline = pacer_.NextDeadline(now, counts);
  if (!shownAny_ || (machine.Screen().version != shownVersion_ && now - lastPresent_ >= frameInterval_)) {
    Present(machine);
  }
  WaitUntil(machine, deadline);
}

void WindowBackend::OnRunawayDraws(Machine& machine) {
  machine.InvalidateClock();
  // The program may spin here a long while: a close must still be seen.
  PumpEvents(machine);
}

void WindowBackend::Handle(Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw SessionClosed{0};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          throw SessionClosed{0};
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          redrawNeeded_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      const KeyDownAction action = TranslateKeyDown(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
      switch (action.kind) {
        case KeyDownAction::Kind::Key:
          machine.Keys().Press(action.key);
          break;
        case KeyDownAction::Kind::ToggleFullscreen:
          display_.ToggleFullscreen();
          redrawNeeded_ = true;
          break;
        case KeyDownAction::Kind::Close:
          throw SessionClosed{0};
        case KeyDownAction::Kind::Nothing:
          break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (std::string& key : TranslateTextInput(event.text.text)) machine.Keys().Press(std::move(key));
      break;
    case SDL_RENDER_DEVICE_RESET:
      display_.ResetTextures();
      redrawNeeded_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      redrawNeeded_ = true;
      break;
    default:
      break;
  }
}

void WindowBackend::PumpEvents(Machine& machine) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(machine, event);
  if (redrawNeeded_) Present(machine);
}

void WindowBackend::WaitForEvents(Machine& machine, int timeoutMs) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) Handle(machine, event);
  PumpEvents(machine);
}

void WindowBackend::WaitUntil(Machine& machine, Clock::time_point deadline) {
  for (;;) {
    PumpEvents(machine);
    const Clock::duration remaining = deadline - Clock::now();
    if (remaining <= Clock::duration::zero()) return;
    if (remaining > kSpinTime + std::chrono::milliseconds(1)) {
      // Sleeping in SDL's wait lets a key or a close wake the loop at once.
      const auto sleepMs = std::chrono::duration_cast<std::chrono::milliseconds>(remaining - kSpinTime);
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(sleepMs.count())) != 0) Handle(machine, event);
    } else if (remaining > kSpinTime) {
      SleepUntil(deadline - kSpinTime);
    } else {
      while (Clock::now() < deadline) {
      }
      return;
    }
  }
}

void WindowBackend::Present(const Machine& machine) {
  display_.Show(machine.Screen());
  shownVersion_ = machine.Screen().version;
  shownAny_ = true;
  redrawNeeded_ = false;
  lastPresent_ = Clock::now();
}

void WindowBackend::PresentIfChanged(const Machine& machine) {
  if (!shownAny_ || redrawNeeded_ || machine.Screen().version != shownVersion_) Present(machine);
}

}  // namespace vk
