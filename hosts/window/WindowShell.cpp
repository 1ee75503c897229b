// The window around the machine that play and watch share: display, tick pacing, events, presenting, waits.
#include "hosts/window/WindowShell.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>

#include "hosts/window/KeyTranslation.h"
#include "platform/ProgramEnd.h"

namespace vk {

namespace {

// How long one wait for a key may block before looking again (a close or a signal wakes it sooner).
constexpr int kKeyWaitMs = 250;
// A non-blocking look for input this soon after the last one finds nothing new worth its system calls.
constexpr auto kLookInterval = std::chrono::milliseconds(1);
// The longest SDL goes without being pumped while nothing happens.
constexpr auto kPumpInterval = std::chrono::seconds(1);
// A pointer resting this long over the window is hidden.
constexpr auto kPointerRest = std::chrono::seconds(2);
constexpr const char* kHeldNote = "odottaa, kunnes ikkuna on taas esillä";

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

WindowShell::WindowShell(KeyRoute& route, bool typedText, const WindowOptions& options)
    : route_(route),
      display_(options),
      displayWait_(display_.Window()),
      frameInterval_(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / display_.RefreshRate()) {
  holdWhenAway_ = typedText && options.holdWhenAway;
  if (typedText) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
  lastPointerMove_ = Clock::now();
}

void WindowShell::Look(Console console) {
  // A poll loop comes back here right after a wait that has just looked: asking the display again so soon only
  // costs system calls.
  if (Clock::now() - lastLook_ >= kLookInterval) PumpEvents(console);
}

void WindowShell::AwaitKey(Console console) {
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
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(blink.untilChange).count() + 1;
    WaitForEvents(console, static_cast<int>(std::min<long>(ms, kKeyWaitMs)));
  }
  cursor_.reset();
}

void WindowShell::AwaitKeyBriefly(Console console) {
  // The menu, a pause and the quit prompt poll in a loop in which only a key changes anything: the wait
  // blocks until the display sends something, which a key does at once.
  pacer_.Restart();
  PresentIfChanged(console.screen);
  if (console.keys.Empty()) WaitForEvents(console, kKeyWaitMs);
}

void WindowShell::EndTick(Console console, float counts) {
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

void WindowShell::Hold(Console console, Clock::duration length) {
  PresentIfChanged(console.screen);
  WaitUntil(console, Clock::now() + length);
}

void WindowShell::Handle(Console console, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: Close();
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Close();
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          display_.SizeChanged();
          redrawNeeded_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED: redrawNeeded_ = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          hidden_ = false;
          redrawNeeded_ = true;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: hidden_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: unfocused_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused_ = false; break;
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
      KeyDownAction action = TranslateKeyDown(event.key.keysym.sym, event.key.keysym.mod, repeat);
      switch (action.kind) {
        case KeyDownAction::Kind::ToggleFullscreen:
          display_.ToggleFullscreen();
          UpdatePointer(false);
          redrawNeeded_ = true;
          break;
        case KeyDownAction::Kind::ToggleWholeScale:
          display_.ToggleWholeScale();
          redrawNeeded_ = true;
          break;
        case KeyDownAction::Kind::Close: Close();
        case KeyDownAction::Kind::Key:
        case KeyDownAction::Kind::Nothing:
          route_.KeyDown(console.keys, PressedKey{event.key.keysym.sym, repeat, std::move(action.key)});
          break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (std::string& key : TranslateTextInput(event.text.text, pressedScancode_, pressedCapital_)) {
        route_.Typed(console.keys, std::move(key), pressedRepeat_);
      }
      // Text that comes without a press of its own (an input method's) has no key to stand for.
      pressedScancode_ = SDL_SCANCODE_UNKNOWN;
      pressedRepeat_ = false;
      break;
    case SDL_RENDER_DEVICE_RESET:
      display_.ResetTextures();
      redrawNeeded_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET: redrawNeeded_ = true; break;
    case SDL_MOUSEMOTION: UpdatePointer(true); break;
    case SDL_SYSWMEVENT:
      if (const std::optional<bool> covered = X11Window::Covered(*event.syswm.msg)) covered_ = *covered;
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      if (std::optional<std::string> key = gamepads_.Handle(event)) {
        route_.KeyDown(console.keys, PressedKey{SDLK_UNKNOWN, false, std::move(*key)});
      }
      break;
    default: break;
  }
}

void WindowShell::PumpEvents(Console console) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(console, event);
  lastLook_ = lastPump_ = Clock::now();
  UpdatePointer(false);
  if (redrawNeeded_) Present(console.screen);
}

void WindowShell::WaitForEvents(Console console, int timeoutMs) {
  // A direction held on a gamepad repeats as a held key does, only into an empty buffer.
  if (const auto repeat = gamepads_.NextRepeat()) {
    const auto until = std::chrono::ceil<std::chrono::milliseconds>(*repeat - Clock::now()).count();
    timeoutMs = static_cast<int>(std::clamp<long>(until, 0, timeoutMs));
  }
  WaitForDisplay(console, timeoutMs);
  if (std::optional<std::string> key = gamepads_.Repeat(Clock::now())) {
    route_.KeyDown(console.keys, PressedKey{SDLK_UNKNOWN, true, std::move(*key)});
  }
}

void WindowShell::WaitForDisplay(Console console, int timeoutMs) {
  if (displayWait_.Usable()) {
    // SDL does some housekeeping (keeping the screen saver off) when pumped, so it is pumped now and then even
    // when nothing comes.
    if (displayWait_.Wait(timeoutMs) || Clock::now() - lastPump_ >= kPumpInterval) {
      PumpEvents(console);
    } else {
      lastLook_ = Clock::now();  // the wait looked until its end and found nothing
      UpdatePointer(false);
    }
    return;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
    Handle(console, event);
    PumpEvents(console);
  } else {
    lastLook_ = Clock::now();
    UpdatePointer(false);
  }
}

void WindowShell::WaitUntil(Console console, Clock::time_point deadline) {
  PumpEvents(console);
  for (;;) {
    if (route_.Holding()) {
      const Clock::time_point before = Clock::now();
      WaitForEvents(console, kKeyWaitMs);
      deadline += Clock::now() - before;
      continue;
    }
    const Clock::duration remaining = deadline - Clock::now();
    if (remaining <= Clock::duration::zero()) return;
    if (remaining > std::chrono::milliseconds(1)) {
      // Waiting on the display lets a key or a close wake the loop at once.
      WaitForEvents(console,
                    static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(remaining).count()));
    } else {
      // The rest is slept to the deadline itself. Spinning its last 250 us kept no steadier pace on the pacing
      // benchmark (median exact either way, p99 following the machine's own sleep lateness) and cost speed 1
      // three times the processor.
      SleepUntil(deadline);
      return;
    }
  }
}

void WindowShell::Present(const ScreenState& screen) {
  // A screen that was only written over with the same contents sends nothing.
  const bool sent = display_.Show(screen, redrawNeeded_, cursor_);
  shownCursor_ = cursor_;
  shownVersion_ = screen.version;
  shownAny_ = true;
  redrawNeeded_ = false;
  unshownSince_.reset();
  if (sent && onFrameSent_) onFrameSent_(screen);
}

void WindowShell::PresentIfChanged(const ScreenState& screen) {
  if (!shownAny_ || redrawNeeded_ || screen.version != shownVersion_ || cursor_ != shownCursor_) Present(screen);
}

void WindowShell::Close() {
  closed_ = true;
  throw SessionClosed{0};
}

void WindowShell::HoldWhileAway(Console console) {
  // The game never learns of it: no tick runs, and the time away is not made up afterwards.
  PresentIfChanged(console.screen);
  const std::string note = titleNote_;
  SetTitleNote(kHeldNote);
  while (Away()) WaitForEvents(console, kKeyWaitMs);
  SetTitleNote(note);
  pacer_.Restart();
}

void WindowShell::UpdatePointer(bool moved) {
  const Clock::time_point now = Clock::now();
  if (moved) lastPointerMove_ = now;
  const bool show = !display_.Fullscreen() && now - lastPointerMove_ < kPointerRest;
  if (show == pointerShown_) return;
  pointerShown_ = show;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void WindowShell::SetTitleNote(const std::string& note) {
  titleNote_ = note;
  display_.SetTitle(note);
}

}  // namespace vk
