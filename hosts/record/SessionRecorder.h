// Writes a session as a script that replays it exactly: each key at the read that took it, each new clock
// reading, and how long the session stood waiting for keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vk {

// HH:MM:SS.CC of hundredths since midnight.
std::string ClockText(int hundredths);
// The two comment lines a recording starts with: the program's version, the local date and time `date`
// ("YYYY-MM-DD HH:MM"), and how to replay it.
std::vector<std::string> RecordingHeader(const std::string& version, const std::string& date);

class SessionRecorder {
 public:
  // `writeLine` gets each line without its line end and returns false when it could not be written.
  explicit SessionRecorder(std::function<bool(const std::string&)> writeLine) : writeLine_(std::move(writeLine)) {}

  // A game tick has spent its delay.
  void TickDelayed();
  // The machine read the clock afresh and got `hundredths`.
  void ClockRead(int hundredths);
  // The program stood `seconds` waiting for a key.
  void Waited(double seconds) {
    waited_ += seconds;
    waitedSinceReading_ = true;
  }
  // A key was taken from the buffer, by a game tick's poll or by any other read.
  void KeyTaken(const std::string& key, bool byTickPoll);
  // Writes the ticks run since the last line, so that a session killed outright (SIGKILL, a power cut) loses no
  // more than what came after this call. Splitting ticks this way replays the same.
  void WritePendingTicks() { FlushTicks(); }
  // The session is over: the program ended by itself, or was closed while waiting for a key or while ticking.
  void Finish(bool programEnded, bool waitingForKey);

 private:
  void Write(const std::string& line);
  void FlushTicks();
  void FlushWait();

  std::function<bool(const std::string&)> writeLine_;
  bool healthy_ = true;               // false once a line could not be written; nothing more is written then
  std::uint64_t ticksSinceStop_ = 0;  // ticks not yet written
  bool tickedSinceKey_ = false;       // whether a tick has run since the last key, written or not
  // What the replay's clock shows: the last clock line moved on by its step after each tick.
  int clockSet_ = 12 * 60 * 60 * 100;
  int clockStep_ = 0;
  std::uint64_t ticksSinceClockSet_ = 0;
  int lastReading_ = 12 * 60 * 60 * 100;
  std::uint64_t ticksSinceReading_ = 0;
  double waited_ = 0;
  bool waitedSinceReading_ = false;  // a standstill says nothing about how fast the clock goes in play
};

}  // namespace vk
