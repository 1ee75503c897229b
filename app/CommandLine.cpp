// The program's command line: play in the window, or run a script headless.
#include "app/CommandLine.h"

namespace vk {

std::string UsageText() {
  return "usage: vinhakierukka [--script FILE | --record FILE [--replace] | --watch FILE]\n"
         "                     [--whole-scale | --smooth-scale] [--keep-playing] [--help] [--version]\n"
         "  (no option)     play in a window\n"
         "  --script FILE   run the program headless with the keys and clock of FILE (see the man page)\n"
         "  --record FILE   play in a window and write the session to FILE as a script that replays it;\n"
         "                  an existing FILE is refused\n"
         "  --replace       with --record: write over an existing FILE once the window is open\n"
         "  --watch FILE    show the script FILE in a window at the game's pace (Space pauses, Esc ends)\n"
         "  --whole-scale   scale the picture by whole numbers only, with black bars (remembered)\n"
         "  --smooth-scale  fill the window with one smooth step, as by default (remembered)\n"
         "  --keep-playing  let play go on while the window lacks the keyboard or is hidden\n"
         "  --help          show this help\n"
         "  --version       show the version\n"
         "In the window, Alt+Enter or F11 switches to full screen and back, and F10 switches whole-number\n"
         "scaling on and off (remembered).\n";
}

// Reads the arguments, without the program's name, from left to right and stops at the first
// error, --help or --version. Order therefore matters there: "--replace --help" gives the help and
// skips the checks after the loop, while "--bogus --help" gives the error. No arguments at all
// leave the default, Play.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  // Returns a copy of the result as it stands, so fields set by earlier options stay filled in
  // beside an Error; callers must look at action first.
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
    // Play stands here for an argument that picks no mode, since no option selects Play itself.
    CommandLine::Action mode = CommandLine::Action::Play;
    if (argument == "--script") mode = CommandLine::Action::Script;
    if (argument == "--record") mode = CommandLine::Action::Record;
    if (argument == "--watch") mode = CommandLine::Action::Watch;
    if (mode != CommandLine::Action::Play) {
      // An action other than the default means that a mode was already taken, so the same option
      // given twice is refused as well.
      if (result.action != CommandLine::Action::Play) return fail("only one of --script, --record and --watch");
      if (i + 1 >= arguments.size()) return fail(argument + " needs a FILE");
      result.action = mode;
      // Steps over the FILE, which is taken as it is even when it looks like an option: "--script
      // --help" runs a script named --help.
      result.file = arguments[++i];
      continue;
    }
    if (argument == "--whole-scale" || argument == "--smooth-scale") {
      // Tests whether a value is present, not whether it is true: --smooth-scale stores false and
      // still blocks a second scale option.
      if (result.wholeScale) return fail("only one of --whole-scale and --smooth-scale");
      result.wholeScale = argument == "--whole-scale";
      continue;
    }
    if (argument == "--keep-playing") {
      result.keepPlaying = true;
      continue;
    }
    if (argument == "--replace") {
      result.replace = true;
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
  // Combinations are checked only after the loop, so these options may come in either order:
  // "--peek a --record b" passes, "--peek a --watch b" does not. An empty NAME counts as not
  // given.
  if ((!result.dumpAtEnd.empty() || !result.peek.empty()) && result.action != CommandLine::Action::Record &&
      result.action != CommandLine::Action::Play) {
    return fail("--dump-at-end and --peek go with playing or --record");
  }
  if (result.replace && result.action != CommandLine::Action::Record) return fail("--replace goes with --record");
  if ((result.wholeScale || result.keepPlaying) && result.action == CommandLine::Action::Script) {
    return fail("--whole-scale, --smooth-scale and --keep-playing go with the window, not --script");
  }
  return result;
}

}  // namespace vk
