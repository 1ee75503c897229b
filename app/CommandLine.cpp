// The program's command line: play in the window, or run a script headless.
#include "app/CommandLine.h"

namespace vk {

std::string UsageText() {
  return "usage: vinhakierukka [--script FILE] [--help] [--version]\n"
         "  (no option)     play in a window\n"
         "  --script FILE   run the program headless with the keys and clock of FILE (see the man page)\n"
         "  --help          show this help\n"
         "  --version       show the version\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  auto fail = [&result](std::string message) {
    result.action = CommandLine::Action::Error;
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      result.action = CommandLine::Action::Help;
      return result;
    }
    if (argument == "--version") {
      result.action = CommandLine::Action::Version;
      return result;
    }
    if (argument == "--script") {
      if (result.action != CommandLine::Action::Play) return fail("--script may be given only once");
      if (i + 1 >= arguments.size()) return fail("--script needs a FILE");
      result.action = CommandLine::Action::Script;
      result.file = arguments[++i];
      continue;
    }
    return fail("unknown option '" + argument + "'");
  }
  return result;
}

}  // namespace vk
