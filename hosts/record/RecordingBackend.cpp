// A back end that passes everything through to another and records the session as a replayable script.
#include "hosts/record/RecordingBackend.h"

namespace vk {
namespace {

constexpr auto kLongestPending = std::chrono::seconds(1);

}  // namespace

int RecordingBackend::ReadClock() {
  const int hundredths = inner_.ReadClock();
  recorder_.ClockRead(hundredths);
  return hundredths;
}

template <typename Wait>
void RecordingBackend::TimedWait(Wait wait) {
  waitStarted_ = std::chrono::steady_clock::now();
  const auto record = [&] {
    recorder_.Waited(std::chrono::duration<double>(std::chrono::steady_clock::now() - *waitStarted_).count());
    waitStarted_.reset();
  };
  waiting_ = true;
  try {
    wait();
  } catch (...) {
    record();  // a session closed in the middle of a wait still stood there that long
    throw;
  }
  record();
}

void RecordingBackend::Finish(bool programEnded) {
  if (waitStarted_) {
    recorder_.Waited(std::chrono::duration<double>(std::chrono::steady_clock::now() - *waitStarted_).count());
    waitStarted_.reset();
  }
  recorder_.Finish(programEnded, waiting_);
}

void RecordingBackend::AwaitKey(Console console) {
  TimedWait([&] { inner_.AwaitKey(console); });
}

void RecordingBackend::AwaitKeyBriefly(Console console) {
  TimedWait([&] { inner_.AwaitKeyBriefly(console); });
}

void RecordingBackend::SpendTickDelay(Console console, float counts) {
  waiting_ = false;
  recorder_.TickDelayed();
  const auto now = std::chrono::steady_clock::now();
  if (now - pendingSince_ >= kLongestPending) {
    recorder_.WritePendingTicks();
    pendingSince_ = now;
  }
  inner_.SpendTickDelay(console, counts);
}

void RecordingBackend::OnKeyTaken(Console console, const std::string& key, bool byTickPoll) {
  waiting_ = false;
  recorder_.KeyTaken(key, byTickPoll);
  inner_.OnKeyTaken(console, key, byTickPoll);
}

}  // namespace vk
