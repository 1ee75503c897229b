// A back end that passes everything through to another and records the session as a replayable script.
#pragma once

#include <optional>

#include "hosts/record/SessionRecorder.h"
#include "platform/Backend.h"

namespace vk {

// Ticks that run on without a key are written at least once a second.
class RecordingBackend : public Backend {
 public:
  RecordingBackend(Backend& inner, SessionRecorder& recorder) : inner_(inner), recorder_(recorder) {}

  int ReadClock() override;
  void CheckInput(Console console) override { inner_.CheckInput(console); }
  void AwaitKey(Console console) override;
  void AwaitKeyBriefly(Console console) override;
  void SpendTickDelay(Console console, float counts) override;
  void OnRunawayDraws(Console console) override { inner_.OnRunawayDraws(console); }
  void OnKeyTaken(Console console, const std::string& key, bool byTickPoll) override;
  void OnProgramEnd(Console console) override { inner_.OnProgramEnd(console); }

  // Ends the recording: the program ended by itself, or the session was closed.
  // A wait that is still going on (the session ended from inside it, with no unwinding) counts as far as now.
  void Finish(bool programEnded);
  // True inside a wait for a key that no key has ended yet.
  bool Waiting() const { return waiting_; }

 private:
  template <typename Wait>
  void TimedWait(Wait wait);
  // Seconds on a clock that only goes forward.
  static double Now();

  Backend& inner_;
  SessionRecorder& recorder_;
  bool waiting_ = false;               // inside a wait for a key that no key has ended yet
  std::optional<double> waitStarted_;  // while inside a wait
  double pendingSince_ = Now();
};

}  // namespace vk
