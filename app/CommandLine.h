// The program's command line: play in the window, or run a script headless.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vk {

struct CommandLine {
  enum class Action { Play, Script, Record, Watch, Help, Version, Error };
  Action action = Action::Play;
  std::string file;                // the script to run or watch, or the recording to write
  std::string dumpAtEnd;           // for tests of recordings: dump the last screen of the session under this name
  std::string peek;                // for tests driving the window: dump the screen under this name at every stop
  std::optional<bool> wholeScale;  // --whole-scale or --smooth-scale: remembered for the next runs
  bool keepPlaying = false;        // --keep-playing: play goes on while the window is away
  bool replace = false;            // --replace: --record may write over an existing file
  std::string error;               // for Action::Error: one line
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();

}  // namespace vk
