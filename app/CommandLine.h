// The program's command line: play in the window, or run a script headless.
#pragma once

#include <string>
#include <vector>

namespace vk {

struct CommandLine {
  enum class Action { Play, Script, Help, Version, Error };
  Action action = Action::Play;
  std::string file;   // the script
  std::string error;  // for Action::Error: one line
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string UsageText();

}  // namespace vk
