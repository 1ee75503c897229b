// The back end of a scripted run: it steps through the script at each point where the program stops.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hosts/files/OutputFolder.h"
#include "hosts/script/Script.h"
#include "platform/Backend.h"

namespace vk {

// Thrown when the script has no more commands: the run ends where the program stands.
struct ScriptFinished {};

class ScriptBackend : public Backend {
 public:
  // A watched script is shown, not checked: then dump, shot and expect are skipped.
  explicit ScriptBackend(const Script& script, bool checks = true) : script_(script), checks_(checks) {}

  // Carries out the commands before the first one that lets the program run; false if the script ends first.
  bool Start(Console console);
  // The program has ended: finish the script without it. Throws ScriptError or ScriptFinished.
  void ProgramHasEnded(Console console);

  int ReadClock() override { return clock_; }
  void CheckInput(Console) override {}
  void AwaitKey(Console console) override { StopAtKeyWait(console); }
  void AwaitKeyBriefly(Console console) override { StopAtKeyWait(console); }
  void SpendTickDelay(Console console, float counts) override;
  void OnRunawayDraws(Console console) override;

  // The most ticks an idle may run before the run counts as stuck.
  static constexpr std::uint64_t kIdleTickLimit = 10'000'000;
  // The most one run may write, in bytes and in files, dumps and pictures together: far above any real use (a
  // graphics dump is 310 kB; a run of every test writes a few hundred files), and low enough that a script cannot
  // fill a disk. Once a run has written either, its next dump or shot ends it.
  static constexpr std::uint64_t kOutputByteLimit = std::uint64_t{4} << 30;
  static constexpr std::uint64_t kOutputFileLimit = 100'000;

 protected:
  // A `wait` command: nothing in a headless run; the window holds the picture that long.
  virtual void HoldPicture(Console /*console*/, double /*seconds*/) {}
  // The script has run out (`error` null) or failed: ScriptFinished or the error is thrown next. A back end that
  // cannot unwind (the page) finishes its session here instead and never returns.
  virtual void OnScriptEnd(const ScriptError* /*error*/) const {}

 private:
  enum class Running { Nothing, Idle, Ticks };

  void StopAtKeyWait(Console console);
  // The program runs on, for as many ticks as the command that lets it allows: until then a tick only counts.
  void KeepQuiet();
  // Carries out commands until one lets the program run and it cannot be met where the program stands.
  void Continue(Console console, bool waitingForKey);
  void Execute(Console console, const ScriptCommand& command);
  [[noreturn]] void Fail(int status, int line, const std::string& message) const;

  const Script& script_;
  bool checks_;
  OutputFolder output_;
  std::size_t next_ = 0;
  Running running_ = Running::Nothing;
  int runningLine_ = 0;
  std::uint64_t ticksWanted_ = 0;
  std::uint64_t ticksDone_ = 0;
  std::uint64_t quietTicks_ = 0;  // while fewer ticks are done, a tick's delay has nothing to do but count
  bool ended_ = false;
  static constexpr int kHundredthsADay = 8'640'000;
  int clock_ = 12 * 60 * 60 * 100;
  int clockStep_ = 0;
};

}  // namespace vk
