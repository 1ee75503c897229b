// Showing a script on the page at the game's own pace.
#include "hosts/web/PageWatchBackend.h"

namespace vk {

void PageWatchBackend::Show(const ScreenState& screen) {
  session_.Follow(screen);
}

void PageWatchBackend::AwaitKey(Console console) {
  Show(console.screen);
  session_.RestartPacing();
  WaitUntil(page::Now());
  ScriptBackend::AwaitKey(console);
}

void PageWatchBackend::AwaitKeyBriefly(Console console) {
  Show(console.screen);
  session_.RestartPacing();
  WaitUntil(page::Now());
  ScriptBackend::AwaitKeyBriefly(console);
}

void PageWatchBackend::SpendTickDelay(Console console, float counts) {
  Show(console.screen);
  session_.HoldWhileAway();
  const double deadline = session_.NextDeadline(page::Now(), counts);
  WaitUntil(deadline);
  page::TickEnded();
  ScriptBackend::SpendTickDelay(console, counts);
}

void PageWatchBackend::HoldPicture(Console console, double seconds) {
  Show(console.screen);
  session_.RestartPacing();
  WaitUntil(page::Now() + seconds * 1000);
}

void PageWatchBackend::HandleViewerKeys() {
  std::string typed;
  while (page::TakeKey(typed)) {
    if (typed == "Space") {
      paused_ = !paused_;
      session_.SetState(paused_ ? page::State::Paused : page::State::Watching);
    } else if (typed == "Esc") {
      session_.End({});
    }
  }
}

void PageWatchBackend::WaitUntil(double deadline) {
  HandleViewerKeys();
  for (;;) {
    const double before = page::Now();
    if (paused_) {
      session_.SleepUntil(before + 1000, true);
      HandleViewerKeys();
      // The paused time does not count against the showing's own waits.
      deadline += page::Now() - before;
      continue;
    }
    if (before >= deadline) return;
    session_.SleepUntil(deadline, true);
    HandleViewerKeys();
  }
}

void PageWatchBackend::OnProgramEnd(Console console) {
  // The script goes on where the program left the screen, until it runs out or fails.
  ProgramHasEnded(console);
  session_.End({});
}

void PageWatchBackend::OnScriptEnd(const ScriptError* error) const {
  if (error == nullptr) session_.End({});
  page::LogError(error->message);
  session_.End({.status = error->exitStatus});
}

}  // namespace vk
