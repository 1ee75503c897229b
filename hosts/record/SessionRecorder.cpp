// Writes a session as a script that replays it exactly: each key at the read that took it, each new clock
// reading, and how long the session stood waiting for keys.
#include "hosts/record/SessionRecorder.h"

#include <algorithm>

#include "hosts/script/NumberText.h"
#include "hosts/script/Script.h"
#include "platform/Cp437.h"

namespace vk {
namespace {

constexpr int kDay = 8'640'000;

bool PlainInQuotes(unsigned char c) {
  return (c >= 0x20 && c < 0x7F) || c == 0x84 || c == 0x94 || c == 0x8E || c == 0x99;
}

// The script word that presses `key` (a key name, a quoted text, or Char:N / Ext:N for the rest).
std::string ScriptWordForKey(const std::string& key) {
  for (const auto& [name, value] : KeyNames()) {
    if (value == key) return name;
  }
  if (key.size() == 1 && PlainInQuotes(static_cast<unsigned char>(key[0]))) {
    std::string word = "\"";
    if (key[0] == '"' || key[0] == '\\') word += '\\';
    word += Cp437ToUtf8(key);
    return word + "\"";
  }
  if (key.size() == 2 && key[0] == '\0') return "Ext:" + std::to_string(static_cast<unsigned char>(key[1]));
  return "Char:" + std::to_string(key.empty() ? 0 : static_cast<unsigned char>(key[0]));
}

}  // namespace

std::string ClockText(int hundredths) {
  // Each part as "%02d" writes it.
  const auto two = [](int part) {
    const std::string text = std::to_string(part);
    return text.size() < 2 ? "0" + text : text;
  };
  return two(hundredths / 360000) + ":" + two(hundredths / 6000 % 60) + ":" + two(hundredths / 100 % 60) + "." +
         two(hundredths % 100);
}

std::vector<std::string> RecordingHeader(const std::string& version, const std::string& date) {
  return {"# A session of vinhakierukka " + version + ", recorded " + date + ".",
          "# Replay it with: vinhakierukka --script FILE, or watch it with --watch FILE."};
}

void SessionRecorder::Write(const std::string& line) {
  if (healthy_ && !writeLine_(line)) healthy_ = false;
}

void SessionRecorder::FlushTicks() {
  if (ticksSinceStop_ > 0) Write("ticks " + std::to_string(ticksSinceStop_));
  ticksSinceStop_ = 0;
}

void SessionRecorder::FlushWait() {
  // A stand longer than one wait may hold (a game left paused over a weekend) is written as several.
  for (double left = waited_; left >= 0.005; left -= kWaitLimit) {
    Write("wait " + TwoDecimals(std::min(left, kWaitLimit)));
  }
  waited_ = 0;
}

void SessionRecorder::TickDelayed() {
  tickedSinceKey_ = true;
  ++ticksSinceStop_;
  ++ticksSinceClockSet_;
  ++ticksSinceReading_;
}

void SessionRecorder::ClockRead(int hundredths) {
  const int shown = static_cast<int>((clockSet_ + static_cast<std::uint64_t>(clockStep_) * ticksSinceClockSet_) % kDay);
  if (hundredths != shown) {
    // Guess that the clock goes on as it went since the last reading, so that steady play needs few clock lines.
    int step = clockStep_;
    if (ticksSinceReading_ > 0 && !waitedSinceReading_) {
      const int moved = ((hundredths - lastReading_) % kDay + kDay) % kDay;
      step = static_cast<int>((static_cast<std::uint64_t>(moved) + ticksSinceReading_ / 2) / ticksSinceReading_);
    }
    // The stop before this reading is the delay of the tick just before it, or the key read that came last.
    FlushTicks();
    Write("clock " + ClockText(hundredths) + (step > 0 ? " +" + std::to_string(step) : ""));
    clockSet_ = hundredths;
    clockStep_ = step;
    ticksSinceClockSet_ = 0;
  }
  lastReading_ = hundredths;
  ticksSinceReading_ = 0;
  waitedSinceReading_ = false;
}

void SessionRecorder::KeyTaken(const std::string& key, bool byTickPoll) {
  tickedSinceKey_ = false;
  if (byTickPoll) {
    FlushTicks();
  } else {
    // The program runs through any ticks to the key read, where it waits with nothing typed.
    Write("idle");
    ticksSinceStop_ = 0;
    FlushWait();
  }
  Write("press " + ScriptWordForKey(key));
}

void SessionRecorder::Finish(bool programEnded, bool waitingForKey) {
  // Bring the replay to where the session stopped: to the wait for a key it stood at (or to the next one, when
  // no tick has run since the last key), or to the delay of the last tick, even when its ticks are all written.
  if (programEnded || waitingForKey || !tickedSinceKey_) {
    Write("idle");
    ticksSinceStop_ = 0;
    FlushWait();
    if (programEnded) Write("expect ended");
  } else {
    FlushTicks();
  }
}

}  // namespace vk
