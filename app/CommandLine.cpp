// The program's command line: play in the window, or run a script headless.
#include "app/CommandLine.h"

namespace vk {

std::string UsageText() {
  return "usage: vinhakierukka [--script FILE | --record FILE | --watch FILE] [--help] [--version]\n"
         "  (no option)     play in a window\n"
         "  --script FILE   run the program headless with the keys and clock of FILE (see the man page)\n"
         "  --record FILE   play in a window and write the session to FILE as a script that replays it\n"
         "  --watch FILE    show the script FILE in a window at the game's pace (Space pauses, Esc ends)\n"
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
    CommandLine::Action mode = CommandLine::Action::Play;
    if (argument == "--script") mode = CommandLine::Action::Script;
    if (argument == "--record") mode = CommandLine::Action::Record;
    if (argument == "--watch") mode = CommandLine::Action::Watch;
    if (mode != CommandLine::Action::Play) {
      if (result.action != CommandLine::Action::Play) return fail("only one of --script, --record and --watch");
      if (i + 1 >= arguments.size()) return fail(argument + " needs a FILE");
      result.action = mode;
      result.file = arguments[++i];
      continue;
    }
    // Not in the usage: the recording tests compare the session's last screen with its replay's, and steer
    // the worm by the screen they peek at.
    if (argument == "--dump-at-end" || argument == "--peek") {
      if (i + 1 >= arguments.size()) return fail(argument + " needs a NAME");
      (argument == "--peek" ? result.peek : result.dumpAtEnd) = arguments[++i];
      continue;
    }
    return fail("unknown option '" + argument + "'");
  }
  if ((!result.dumpAtEnd.empty() || !result.peek.empty()) && result.action != CommandLine::Action::Record &&
      result.action != CommandLine::Action::Play) {
    return fail("--dump-at-end and --peek go with playing or --record");
  }
  return result;
}

}  // namespace vk
