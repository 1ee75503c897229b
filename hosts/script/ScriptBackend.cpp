// The back end of a scripted run: it steps through the script at each point where the program stops.
#include "hosts/script/ScriptBackend.h"

#include <string>

#include "hosts/picture/ScreenDump.h"
#include "hosts/script/MessageText.h"
#include "platform/Cp437.h"
#include "platform/Machine.h"

#ifndef VK_SCRIPT_WRITES_FILES
#define VK_SCRIPT_WRITES_FILES 1
#endif

namespace vk {
namespace {

// Off in a build that only watches scripts (the page), which then carries none of the file writing.
constexpr bool kWritesFiles = VK_SCRIPT_WRITES_FILES != 0;

std::string Utf8Of(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) AppendUtf8(out, c);
  return out;
}

}  // namespace

// Never returns, and callers count on that: the checks in Execute go straight on to read the
// screen after a call. OnScriptEnd hears of the error before the throw, for a host that cannot
// catch it; the pointer it gets is to a local, good only during that call.
void ScriptBackend::Fail(int status, int line, const std::string& message) const {
  const ScriptError error{status, script_.path + ":" + std::to_string(line) + ": " + message};
  OnScriptEnd(&error);
  throw error;
}

// Carries out the commands ahead of the first idle or ticks, so that the clock and typed keys are
// in place before the program runs. True means a run command is now under way; false means the
// script ran out without one.
bool ScriptBackend::Start(Console console) {
  while (next_ < script_.commands.size()) {
    const ScriptCommand& command = script_.commands[next_++];
    if (command.LetsProgramRun()) {
      running_ = command.kind == ScriptCommand::Kind::Idle ? Running::Idle : Running::Ticks;
      runningLine_ = command.line;
      ticksWanted_ = command.count;
      ticksDone_ = 0;
      KeepQuiet();
      return true;
    }
    Execute(console, command);
  }
  return false;
}

// Steps through the script from a point where the program stands, and returns only once an idle or
// ticks needs the program to run on. The end of the script leaves by throwing ScriptFinished, a
// fault by ScriptError.
void ScriptBackend::Continue(Console console, bool waitingForKey) {
  for (;;) {
    if (next_ >= script_.commands.size()) {
      OnScriptEnd(nullptr);
      throw ScriptFinished{};
    }
    const ScriptCommand& command = script_.commands[next_++];
    if (!command.LetsProgramRun()) {
      Execute(console, command);
      continue;
    }
    runningLine_ = command.line;
    // Worked out afresh for each command, since a press just executed may have filled the buffer.
    // With "idle, press, idle" the second idle finds a key waiting and lets the program run.
    const bool stuck = waitingForKey && console.keys.Empty();
    if (command.kind == ScriptCommand::Kind::Idle) {
      // Already waiting with nothing typed: the idle is met where the program stands.
      if (ended_ || stuck) continue;
      running_ = Running::Idle;
      ticksDone_ = 0;
      KeepQuiet();
      return;
    }
    // Tested before `stuck`, because an ended program also comes here with waitingForKey true and
    // would otherwise be reported as waiting for a key.
    if (ended_) Fail(2, command.line, "ticks: the program has ended");
    if (stuck)
      Fail(2, command.line,
           "ticks: the program waits for a key after 0 of " + std::to_string(command.count) + " ticks");
    running_ = Running::Ticks;
    ticksWanted_ = command.count;
    ticksDone_ = 0;
    KeepQuiet();
    return;
  }
}

// With a key still in the buffer the read will be served, so the script stays where it is. An
// empty buffer meets an idle, but cuts a count of ticks short, which is an error.
void ScriptBackend::StopAtKeyWait(Console console) {
  if (!console.keys.Empty()) return;
  if (running_ == Running::Ticks) {
    Fail(2, runningLine_,
         "ticks: the program waits for a key after " + std::to_string(ticksDone_) + " of " +
             std::to_string(ticksWanted_) + " ticks");
  }
  running_ = Running::Nothing;
  Continue(console, true);
}

// Sets the tick count below which SpendTickDelay returns at once; call it after running_ and
// ticksWanted_ are set. For "ticks 3" it is 3: the first two ticks pass quietly and the third
// takes up the script.
void ScriptBackend::KeepQuiet() {
  // An idle's ticks up to its limit, and a count of ticks all but its last, ask nothing of the script.
  quietTicks_ = running_ == Running::Idle    ? kIdleTickLimit + 1
                : running_ == Running::Ticks ? ticksWanted_
                                             : ~std::uint64_t{0};
}

void ScriptBackend::SpendTickDelay(Console console, float) {
  // Both under a day, so the sum is under two.
  clock_ += clockStep_;
  // One subtraction wraps past midnight: 8,639,999 plus a step of 5 gives 4. The clock moves
  // before the script goes on, so a clock command after this tick has the last word.
  if (clock_ >= kHundredthsADay) clock_ -= kHundredthsADay;
  if (++ticksDone_ < quietTicks_) return;
  if (running_ == Running::Idle) {
    if (ticksDone_ > kIdleTickLimit) {
      Fail(
          2, runningLine_,
          "idle: the program has run more than " + std::to_string(kIdleTickLimit) + " ticks without waiting for a key");
    }
    return;
  }
  if (running_ == Running::Ticks && ticksDone_ == ticksWanted_) {
    running_ = Running::Nothing;
    Continue(console, false);
  }
}

void ScriptBackend::OnRunawayDraws(Console) {
  Fail(2, runningLine_,
       "a game tick has made more than " + std::to_string(Machine::kRunawayDraws) +
           " random draws (an apple or bonus that cannot be placed while the clock stands "
           "still; give the clock a step with clock HH:MM:SS.CC +N)");
}

// ended_ is set before Continue so that "expect ended" holds and each further idle is met at once.
// As a further ticks fails, Continue cannot return from here: it leaves by one of its throws.
void ScriptBackend::ProgramHasEnded(Console console) {
  ended_ = true;
  if (running_ == Running::Ticks) {
    Fail(2, runningLine_,
         "ticks: the program ended after " + std::to_string(ticksDone_) + " of " + std::to_string(ticksWanted_) +
             " ticks");
  }
  running_ = Running::Nothing;
  Continue(console, true);
}

void ScriptBackend::Execute(Console console, const ScriptCommand& command) {
  const ScreenState& screen = console.screen;
  using Kind = ScriptCommand::Kind;
  const bool check = command.kind == Kind::Dump || command.kind == Kind::Shot || command.kind == Kind::ExpectMode ||
                     command.kind == Kind::ExpectPixel || command.kind == Kind::ExpectText ||
                     command.kind == Kind::ExpectEnded;
  // Dumps and pictures count as checks too, so with checks off they are skipped along with the
  // expects, while keys, clock and waits still take effect.
  if (check && !checks_) return;
  switch (command.kind) {
    case Kind::Press: command.ForEachKey([&console](std::string key) { console.keys.Press(std::move(key)); }); break;
    case Kind::Clock:
      clock_ = command.clock;
      clockStep_ = command.clockStep;
      break;
    case Kind::Dump:
    case Kind::Shot: {
      if (!kWritesFiles) break;
      const bool dump = command.kind == Kind::Dump;
      // Tested before writing, so a file begun just under the byte limit is still attempted, and
      // the total can end above it.
      if (output_.BytesWritten() >= kOutputByteLimit || output_.FilesWritten() >= kOutputFileLimit) {
        Fail(2, command.line,
             "the run has written " + std::to_string(output_.FilesWritten()) + " files of " +
                 std::to_string(output_.BytesWritten()) + " bytes, past the most a run may write (" +
                 std::to_string(kOutputByteLimit >> 30) + " GiB or " + std::to_string(kOutputFileLimit) + " files)");
      }
      std::string error;
      if (!(dump ? WriteDump(screen, output_, command.name, error) : WriteShot(screen, output_, command.name, error))) {
        Fail(2, command.line,
             std::string(dump ? "cannot write the dump " : "cannot write the picture ") + ForMessage(command.name) +
                 ": " + error);
      }
      break;
    }
    case Kind::Wait: HoldPicture(console, command.seconds); break;
    case Kind::ExpectMode:
      if (screen.mode != command.mode) {
        Fail(1, command.line,
             std::string("expected the ") + (command.mode == ScreenMode::Text ? "text" : "graphics") +
                 " screen, found the " + (screen.mode == ScreenMode::Text ? "text" : "graphics") + " screen");
      }
      break;
    case Kind::ExpectPixel: {
      // Comes first because a pixel is read only from the graphics screen.
      if (screen.mode != ScreenMode::Graphics) Fail(1, command.line, "expected a pixel, found the text screen");
      const int found = screen.Pixel(command.x, command.y);
      if (found != command.colour) {
        Fail(1, command.line,
             "expected pixel (" + std::to_string(command.x) + ", " + std::to_string(command.y) + ") to be colour " +
                 std::to_string(command.colour) + ", found " + std::to_string(found));
      }
      break;
    }
    case Kind::ExpectText: {
      const bool text = screen.mode == ScreenMode::Text;
      // Refuses the row before any cell is read; the graphics screen's rows are not tested here.
      if (text && command.row > kTextRows) {
        Fail(1, command.line,
             "expected text on row " + std::to_string(command.row) + ", but the text screen has 25 rows");
      }
      std::u32string found;
      // Reads as many characters as the expected text has, from its column rightwards, so a
      // mismatch can show what stood there in full.
      for (std::size_t i = 0; i < command.text.size(); ++i) {
        const int column = command.column + static_cast<int>(i);
        const std::uint8_t character =
            text ? screen.Cell(command.row, column).character : screen.GridCharacter(command.row, column);
        found += Cp437ToUnicode(character);
      }
      if (found != command.text) {
        Fail(1, command.line,
             "expected text at row " + std::to_string(command.row) + ", column " + std::to_string(command.column) +
                 ": \"" + ForMessage(Utf8Of(command.text)) + "\", found \"" + Utf8Of(found) + "\"");
      }
      break;
    }
    case Kind::ExpectEnded:
      if (!ended_) Fail(1, command.line, "expected the program to have ended, but it is still running");
      break;
    case Kind::Idle:
    case Kind::Ticks: break;
  }
}

}  // namespace vk
