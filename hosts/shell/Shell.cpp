// The window around the machine that play and watch share: tick pacing, presenting, waits, holds, the pointer.
#include "hosts/shell/Shell.h"

#include <algorithm>

#include "platform/ProgramEnd.h"

namespace vk {

namespace {

// How long one wait for a key may block before looking again (a close or a signal wakes it sooner).
constexpr int kKeyWaitMs = 250;
// A non-blocking look for input this soon after the last one finds nothing new worth its system calls.
constexpr auto kLookInterval = std::chrono::milliseconds(1);
// A pointer resting this long over the window is hidden.
constexpr auto kPointerRest = std::chrono::seconds(2);
constexpr const char* kHeldNote = "odottaa, kunnes ikkuna on taas esillä";

}  // namespace

// The window's events as they reach the shell, with the keyboard of the machine they are read for.
class Shell::Events final : public ShellEvents {
 public:
  Events(Shell& shell, Console console) : shell_(shell), console_(console) {}

  [[noreturn]] void CloseRequested() override { shell_.Close(); }
  void RedrawNeeded() override { shell_.redrawNeeded_ = true; }
  void Shown(bool shown) override {
    shell_.hidden_ = !shown;
    if (shown) shell_.redrawNeeded_ = true;
  }
  void Focused(bool focused) override { shell_.unfocused_ = !focused; }
  void Covered(bool covered) override { shell_.covered_ = covered; }
  void KeyDown(const KeyDownAction& action, bool space, bool repeat) override {
    switch (action.kind) {
      case KeyDownAction::Kind::ToggleFullscreen: shell_.ToggleFullscreen(); break;
      case KeyDownAction::Kind::ToggleWholeScale:
        shell_.window_.ToggleWholeScale();
        shell_.redrawNeeded_ = true;
        break;
      case KeyDownAction::Kind::Close: shell_.Close();
      case KeyDownAction::Kind::Key:
      case KeyDownAction::Kind::Nothing:
        shell_.route_.KeyDown(console_.keys, PressedKey{space, repeat, action.key});
        break;
    }
  }
  void Typed(std::string key, bool repeat) override { shell_.route_.Typed(console_.keys, std::move(key), repeat); }
  void GamepadKey(std::string key, bool repeat) override {
    shell_.route_.KeyDown(console_.keys, PressedKey{false, repeat, std::move(key)});
  }
  void PointerMoved() override { shell_.UpdatePointer(true); }
  void HeldFrameSent() override {
    if (shell_.onFrameSent_) shell_.onFrameSent_(console_.screen);
  }

 private:
  Shell& shell_;
  Console console_;
};

Shell::Shell(ShellWindow& window, KeyRoute& route, bool typedText, const WindowOptions& options)
    : window_(window),
      route_(route),
      frameInterval_(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / window.RefreshRate()) {
  holdWhenAway_ = typedText && options.holdWhenAway;
  window_.ReadTypedText(typedText);
  lastPointerMove_ = Clock::now();
}

void Shell::Look(Console console) {
  // A poll loop comes back here right after a wait that has just looked: asking the display again so soon only
  // costs system calls.
  if (Clock::now() - lastLook_ >= kLookInterval) PumpEvents(console);
}

void Shell::AwaitKey(Console console) {
  pacer_.Restart();
  if (!console.line) {
    PresentIfChanged(console.screen);
    while (console.keys.Empty()) WaitForEvents(console, kKeyWaitMs);
    return;
  }
  // The cursor shows at once after every key, then blinks.
  const Clock::time_point since = Clock::now();
  const TextCursor cursor{console.line->row, console.line->column, console.line->insert, console.line->foreground};
  while (console.keys.Empty()) {
    const CursorBlink blink = CursorBlinkAt(Clock::now() - since);
    cursor_ = blink.shown ? std::optional<TextCursor>(cursor) : std::nullopt;
    PresentIfChanged(console.screen);
    // One wake a blink: the wait lasts until it, and a key, a close or a signal ends it sooner.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(blink.untilChange).count() + 1;
    WaitForEvents(console, static_cast<int>(ms));
  }
  cursor_.reset();
}

void Shell::AwaitKeyBriefly(Console console) {
  // The menu, a pause and the quit prompt poll in a loop in which only a key changes anything: the wait
  // blocks until the display sends something, which a key does at once.
  pacer_.Restart();
  PresentIfChanged(console.screen);
  if (console.keys.Empty()) WaitForEvents(console, kKeyWaitMs);
}

void Shell::EndTick(Console console, float counts) {
  if (holdWhenAway_ && Away()) HoldWhileAway(console);
  const Clock::time_point now = Clock::now();
  // The deadline is taken before presenting, so the time a frame costs is part of the tick, not added to it.
  const Clock::time_point deadline = pacer_.NextDeadline(now, counts);
  // Frames go out right after a tick's drawing, never after its delay, and at most about one a refresh: a tick
  // shorter than that sends one when waiting for the next would leave the oldest change unshown too long (with
  // a quarter of a refresh to spare for a late tick).
  const bool changed = console.screen.version != shownVersion_;
  if (changed && !unshownSince_) unshownSince_ = now;
  if (!shownAny_ || redrawNeeded_ || (changed && deadline - *unshownSince_ >= frameInterval_ * 3 / 4)) {
    Present(console.screen);
  }
  WaitUntil(console, deadline);
}

void Shell::Hold(Console console, Clock::duration length) {
  PresentIfChanged(console.screen);
  WaitUntil(console, Clock::now() + length);
}

void Shell::PumpEvents(Console console) {
  Events events(*this, console);
  window_.PollEvents(events);
  EventsRead(console);
}

void Shell::EventsRead(Console console) {
  lastLook_ = Clock::now();
  UpdatePointer(false);
  if (redrawNeeded_) Present(console.screen);
}

void Shell::WaitForEvents(Console console, int timeoutMs) {
  Events events(*this, console);
  if (window_.WaitForEvents(timeoutMs, events)) {
    EventsRead(console);
  } else {
    lastLook_ = Clock::now();  // the wait looked until its end and found nothing
    UpdatePointer(false);
  }
}

void Shell::WaitUntil(Console console, Clock::time_point deadline) {
  Look(console);
  for (;;) {
    if (route_.Holding()) {
      const Clock::time_point before = Clock::now();
      WaitForEvents(console, kKeyWaitMs);
      deadline += Clock::now() - before;
      continue;
    }
    if (deadline - Clock::now() <= Clock::duration::zero()) return;
    // Waiting on the display lets a key or a close wake the loop at once.
    Events events(*this, console);
    if (window_.WaitUntil(deadline, events)) {
      EventsRead(console);
    } else {
      lastLook_ = Clock::now();
      UpdatePointer(false);
    }
  }
}

void Shell::Present(const ScreenState& screen) {
  // A screen that was only written over with the same contents sends nothing.
  const bool sent = window_.Show(screen, redrawNeeded_, cursor_);
  shownCursor_ = cursor_;
  shownVersion_ = screen.version;
  shownAny_ = true;
  redrawNeeded_ = false;
  unshownSince_.reset();
  if (sent && onFrameSent_) onFrameSent_(screen);
}

void Shell::PresentIfChanged(const ScreenState& screen) {
  if (!shownAny_ || redrawNeeded_ || screen.version != shownVersion_ || cursor_ != shownCursor_) Present(screen);
}

void Shell::Close() {
  closed_ = true;
  throw SessionClosed{0};
}

void Shell::ToggleFullscreen() {
  window_.ToggleFullscreen();
  UpdatePointer(false);
  redrawNeeded_ = true;
}

void Shell::HoldWhileAway(Console console) {
  // The game never learns of it: no tick runs, and the time away is not made up afterwards.
  PresentIfChanged(console.screen);
  const std::string note = titleNote_;
  SetTitleNote(kHeldNote);
  while (Away()) WaitForEvents(console, kKeyWaitMs);
  SetTitleNote(note);
  pacer_.Restart();
}

void Shell::UpdatePointer(bool moved) {
  const Clock::time_point now = Clock::now();
  if (moved) lastPointerMove_ = now;
  const bool show = !window_.Fullscreen() && now - lastPointerMove_ < kPointerRest;
  if (show == pointerShown_) return;
  pointerShown_ = show;
  window_.ShowPointer(show);
}

void Shell::SetTitleNote(const std::string& note) {
  titleNote_ = note;
  window_.SetTitle(note);
}

}  // namespace vk
