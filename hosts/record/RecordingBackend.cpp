// A back end that passes everything through to another and records the session as a replayable script.
#include "hosts/record/RecordingBackend.h"

#ifdef __EMSCRIPTEN__
#include <time.h>
#else
#include <chrono>
#endif

namespace vk {
namespace {

constexpr double kLongestPendingSeconds = 1;

}  // namespace

double RecordingBackend::Now() {
#ifdef __EMSCRIPTEN__
  // The C library's clock itself: the standard steady clock would bring the C++ library's error reporting (and
  // printf) into the page.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
#else
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}

int RecordingBackend::ReadClock() {
  const int hundredths = inner_.ReadClock();
  recorder_.ClockRead(hundredths);
  return hundredths;
}

template <typename Wait>
void RecordingBackend::TimedWait(Wait wait) {
  waitStarted_ = Now();
  const auto record = [&] {
    recorder_.Waited(Now() - *waitStarted_);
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
    recorder_.Waited(Now() - *waitStarted_);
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
  const double now = Now();
  if (now - pendingSince_ >= kLongestPendingSeconds) {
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
