// Keys, clock, pacing and presenting for the machine on the page.
#include "hosts/web/PageBackend.h"

#include <algorithm>
#include <chrono>

#include "hosts/picture/TextCursor.h"

namespace vk {
namespace {

// How long one wait for a key stands before looking again; a key or a request wakes it at once, so this is
// only felt as the processor time of the looks, which a page in the menu should not spend.
constexpr double kKeyWaitMs = 60000;

}  // namespace

PageBackend::PageBackend(PageSession& session) : session_(session), fixedClock_(session.Settings().clock) {}

int PageBackend::ReadClock() {
  return fixedClock_ >= 0 ? fixedClock_ : page::LocalClock();
}

void PageBackend::CheckInput(Console console) {
  std::string typed;
  while (page::TakeKey(typed)) {
    if (auto key = PageSession::KeyValue(typed)) console.keys.Press(std::move(*key));
  }
}

void PageBackend::WaitForKey(Console console, bool briefly) {
  session_.RestartPacing();
  session_.Changed();
  session_.SetLineWaiting(console.line.has_value());
  CheckInput(console);
  if (!console.keys.Empty()) return;
  session_.SetState(page::State::Waiting);
  // A line entry's cursor shows at once after every key, then blinks.
  const double since = page::Now();
  do {
    double wait = kKeyWaitMs;
    if (console.line) {
      const CursorBlink blink = CursorBlinkAt(std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::duration<double, std::milli>(page::Now() - since)));
      session_.SetCursor(blink.shown
                             ? std::optional<TextCursor>(TextCursor{console.line->row, console.line->column,
                                                                    console.line->insert, console.line->foreground})
                             : std::nullopt);
      wait = std::min(wait, std::chrono::duration<double, std::milli>(blink.untilChange).count() + 1);
    }
    session_.SleepUntil(page::Now() + wait, true);
    CheckInput(console);
  } while (!briefly && console.keys.Empty());
  session_.SetCursor(std::nullopt);
  session_.SetState(page::State::Playing);
}

void PageBackend::AwaitKey(Console console) {
  WaitForKey(console, false);
}

void PageBackend::AwaitKeyBriefly(Console console) {
  WaitForKey(console, true);
}

void PageBackend::SpendTickDelay(Console console, float counts) {
  session_.HoldWhileAway();
  const double deadline = session_.NextDeadline(page::Now(), counts);
  session_.Changed();
  session_.SetLineWaiting(false);
  session_.SleepUntil(deadline, false);
  page::TickEnded();
  if (fixedClock_ >= 0) fixedClock_ = (fixedClock_ + session_.Settings().clockStep) % 8'640'000;
  // A halt asked for in the page's address: the program stands after this tick until a key is typed, which the
  // tick's own key poll then takes, as a script's press between two ticks lines would be.
  ++ticks_;
  const auto& halts = session_.Settings().halts;
  while (nextHalt_ < halts.size() && halts[nextHalt_] < ticks_) ++nextHalt_;
  if (nextHalt_ < halts.size() && halts[nextHalt_] == ticks_) {
    ++nextHalt_;
    WaitForKey(console, false);
  }
}

void PageBackend::OnRunawayDraws(Console) {
  // An apple that cannot be placed: with the real clock the next draws see a new time of day; a fixed clock
  // that never moves would keep the page spinning, so the session ends as the scripted runner's would.
  if (fixedClock_ >= 0 && session_.Settings().clockStep == 0) {
    page::ShowMessage("Omenalle ei löydy paikkaa, kun kello seisoo.");
    session_.End({});
  }
  // The program may spin here a while: the page must still answer.
  page::Sleep(0);
  session_.CheckRequests();
}

void PageBackend::OnProgramEnd(Console) {
  session_.End({.programEnded = true});
}

}  // namespace vk
