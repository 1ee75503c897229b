// A scripted run's commands, as read from a script file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ScreenState.h"

namespace vk {

struct ScriptCommand {
  enum class Kind {
    Press,
    Clock,
    Dump,
    Shot,
    ExpectMode,
    ExpectPixel,
    ExpectText,
    ExpectEnded,
    Idle,
    Ticks,
    Wait,
  };

  Kind kind = Kind::Idle;
  int line = 0;                        // in the script file, from 1
  std::string keys;                    // Press: key values one after another (an extended key is NUL and its code)
  int clock = 0;                       // Clock: hundredths since midnight
  int clockStep = 0;                   // Clock: hundredths added after each tick's delay
  std::string name;                    // Dump, Shot
  ScreenMode mode = ScreenMode::Text;  // ExpectMode
  int x = 0, y = 0, colour = 0;        // ExpectPixel
  int row = 0, column = 0;             // ExpectText
  std::u32string text;                 // ExpectText
  std::uint64_t count = 0;             // Ticks
  double seconds = 0;                  // Wait

  // Calls `press` with each key value of `keys`, in order.
  template <typename Press>
  void ForEachKey(Press press) const {
    for (std::size_t i = 0; i < keys.size(); i += keys[i] == '\0' ? 2 : 1)
      press(keys.substr(i, keys[i] == '\0' ? 2 : 1));
  }

  // idle and ticks let the program run; every other command acts at once.
  bool LetsProgramRun() const { return kind == Kind::Idle || kind == Kind::Ticks; }
};

struct Script {
  std::string path;  // for messages
  std::vector<ScriptCommand> commands;
};

// A fault in a script or in its run: the message names the script line; exitStatus is 1 for a failed expect
// and 2 for every other error.
struct ScriptError {
  int exitStatus;
  std::string message;
};

// The most a script file and one of its lines may hold, in bytes, and the most commands: far above any script written
// or recorded (an hour of play records some hundred kilobytes), and low enough that a script costs bounded memory.
constexpr std::size_t kScriptSizeLimit = 16 << 20;
constexpr std::size_t kScriptLineLimit = 1 << 20;
constexpr std::size_t kScriptCommandLimit = 2'000'000;
// The longest one wait may hold the picture, in seconds: a day. A recording that stood longer writes several.
constexpr double kWaitLimit = 86400;

// Reads and checks a whole script; throws ScriptError (status 2) for the first bad line, an unreadable file, or
// one past the limits. A `path` holding "#watch=" is a link that carries the script (ScriptLink.h).
Script ReadScriptFile(const std::string& path);
// A host that cannot catch the error (the page, built without unwinding) hears of it from `witness` first.
using ScriptErrorWitness = void (*)(const ScriptError& error);
Script ParseScript(const std::string& text, const std::string& path, ScriptErrorWitness witness = nullptr);

// The key names of the format and their key values, for the parser and for recording.
const std::vector<std::pair<std::string, std::string>>& KeyNames();

}  // namespace vk
