// Showing a script in the window at the game's own pace: its keys drive the program, the viewer only watches.
#include "hosts/window/WatchBackend.h"

#include <SDL.h>

#include "hosts/window/KeyTranslation.h"
#include "platform/Machine.h"
#include "platform/ProgramEnd.h"

namespace vk {

WatchBackend::WatchBackend(const Script& script)
    : ScriptBackend(script, false),
      frameInterval_(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / display_.RefreshRate()) {
  SDL_StopTextInput();
}

void WatchBackend::PresentIfChanged(const Machine& machine) {
  if (shownAny_ && !redrawNeeded_ && machine.Screen().version == shownVersion_) return;
  display_.Show(machine.Screen());
  shownVersion_ = machine.Screen().version;
  shownAny_ = true;
  redrawNeeded_ = false;
  lastPresent_ = Clock::now();
}

void WatchBackend::AwaitKey(Machine& machine) {
  PresentIfChanged(machine);
  WaitUntil(machine, Clock::now());
  ScriptBackend::AwaitKey(machine);
}

void WatchBackend::AwaitKeyBriefly(Machine& machine) {
  PresentIfChanged(machine);
  WaitUntil(machine, Clock::now());
  ScriptBackend::AwaitKeyBriefly(machine);
}

void WatchBackend::SpendTickDelay(Machine& machine, float counts) {
  const Clock::time_point now = Clock::now();
  const Clock::time_point deadline = pacer_.NextDeadline(now, counts);
  if (now - lastPresent_ >= frameInterval_) PresentIfChanged(machine);
  WaitUntil(machine, deadline);
  ScriptBackend::SpendTickDelay(machine, counts);
}

void WatchBackend::HoldPicture(Machine& machine, double seconds) {
  PresentIfChanged(machine);
  WaitUntil(machine,
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

void WatchBackend::WaitUntil(const Machine& machine, Clock::time_point deadline) {
  for (;;) {
    const Clock::time_point before = Clock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(machine, event);
    if (redrawNeeded_) PresentIfChanged(machine);
    const Clock::time_point now = Clock::now();
    if (paused_) {
      // The paused time does not count against the showing's own waits.
      if (SDL_WaitEventTimeout(&event, 50) != 0) Handle(machine, event);
      deadline += Clock::now() - before;
      continue;
    }
    if (now >= deadline) return;
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    if (remaining.count() >= 2) {
      if (SDL_WaitEventTimeout(&event, static_cast<int>(remaining.count() - 1)) != 0) Handle(machine, event);
    } else {
      while (Clock::now() < deadline) {
      }
      return;
    }
  }
}

void WatchBackend::Handle(const Machine&, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw SessionClosed{0};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw SessionClosed{0};
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        redrawNeeded_ = true;
      }
      break;
    case SDL_KEYDOWN: {
      if (event.key.keysym.sym == SDLK_SPACE && event.key.repeat == 0) {
        paused_ = !paused_;
        break;
      }
      const KeyDownAction action = TranslateKeyDown(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
      if (action.kind == KeyDownAction::Kind::Close ||
          (action.kind == KeyDownAction::Kind::Key && action.key == "\x1b")) {
        throw SessionClosed{0};
      }
      if (action.kind == KeyDownAction::Kind::ToggleFullscreen) {
        display_.ToggleFullscreen();
        redrawNeeded_ = true;
      }
      break;
    }
    default: break;
  }
}

}  // namespace vk
