// What the page's back ends share.
#include "hosts/web/PageSession.h"

#include <algorithm>

#include "hosts/pace/TickLength.h"
#include "platform/Cp437.h"

namespace vk {

void PageSession::Follow(const ScreenState& screen) {
  screen_ = &screen;
  cursor_.reset();
  Changed();
}

void PageSession::SetCursor(std::optional<TextCursor> cursor) {
  cursor_ = cursor;
  Changed();
}

void PageSession::Changed() {
  if (screen_ == nullptr || frameWanted_ || (screen_->version == shownVersion_ && cursor_ == shownCursor_)) return;
  frameWanted_ = true;
  page::WantFrame();
}

void PageSession::Present(int areaWidth, int areaHeight, bool wholeScale) {
  areaWidth_ = areaWidth;
  areaHeight_ = areaHeight;
  wholeScale_ = wholeScale;
  frameWanted_ = false;
  if (screen_ == nullptr) return;
  canvas_.Present(*screen_, cursor_, areaWidth, areaHeight, wholeScale);
  shownVersion_ = screen_->version;
  shownCursor_ = cursor_;
}

void PageSession::SetState(page::State state) {
  if (state == state_) return;
  state_ = state;
  page::SetState(state);
}

void PageSession::SetLineWaiting(bool waiting) {
  if (waiting == lineWaiting_) return;
  lineWaiting_ = waiting;
  page::ShowLineEntry(waiting);
}

void PageSession::SleepUntil(double deadline, bool wakeOnKey) {
  CheckRequests();  // one may have come while the program ran
  for (;;) {
    const double remaining = deadline - page::Now();
    if (remaining <= 0) break;
    page::Sleep(remaining);
    CheckRequests();
    if (wakeOnKey) break;
  }
  CheckRequests();
}

void PageSession::CheckRequests() {
  if (page::CloseRequested()) End({.requested = true});
}

void PageSession::End(const SessionEnd& end) {
  if (held_) page::ShowHeld(false);
  held_ = false;
  SetLineWaiting(false);
  if (finish_) finish_(end);
  page::Stop();
}

void PageSession::HoldWhileAway() {
  if (!page::Away()) return;
  Changed();
  page::ShowHeld(true);
  held_ = true;
  // Coming back wakes the sleep at once.
  while (page::Away()) SleepUntil(page::Now() + 60'000, true);
  page::ShowHeld(false);
  held_ = false;
  RestartPacing();
}

std::optional<std::string> PageSession::KeyValue(const std::string& typed) {
  for (const auto& [name, value] : KeyNames()) {
    if (name == typed) return value;
  }
  std::string_view rest = typed;
  const auto codePoint = DecodeUtf8(rest);
  if (!codePoint || !rest.empty()) return std::nullopt;
  const auto character = UnicodeToCp437(*codePoint);
  // NUL cannot be an ordinary key value: it starts an extended one.
  if (!character || *character == 0) return std::nullopt;
  return std::string(1, static_cast<char>(*character));
}

double PageSession::TickLength(float counts) {
  return TickNanoseconds(counts) / 1e6;
}

double PageSession::NextDeadline(double now, float counts) {
  const double length = TickLength(counts);
  // Further behind than this (a slow moment, a hidden page), the lost time is dropped.
  constexpr double kMaxBacklogMs = 100;
  if (!paced_ || now - deadline_ > kMaxBacklogMs) deadline_ = now;
  paced_ = true;
  // A tick that ended late still gets at least half its length, so lateness is made up over several ticks.
  deadline_ = std::max(deadline_ + length, now + length / 2);
  return deadline_;
}

}  // namespace vk
