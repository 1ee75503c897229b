// vk_autopilot: plays the real program and writes the session as a script that replays it exactly.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "harness/autopilot/AutopilotBackend.h"
#include "hosts/picture/ScreenDump.h"
#include "hosts/record/RecordingBackend.h"
#include "hosts/script/Script.h"
#include "hosts/script/ScriptRun.h"
#include "platform/ProgramRun.h"

namespace {

using vk::autopilot::Finale;
using vk::autopilot::Options;

// Turns the command line into Options, then runs the main menu on a machine whose back end records
// what the autopilot does. The script gathers in memory, and that one text is both written out and
// replayed. The script and the optional dump go out before the pilot is asked whether it
// succeeded, so a session that fell short still leaves them behind. Only a successful session is
// replayed and its last screen compared. The exit status is 1 for a session that fell short, 2 for
// bad arguments or a failed write and 3 for a replay that differs.
constexpr const char* kUsage =
    "usage: vk_autopilot [options]\n"
    "Plays a game from the main menu and writes the session as a .vks script.\n"
    "  --levels N           complete N levels (default 1), then on level N+1:\n"
    "  --then WHAT          stop    end the session there: at its start screen, or after the tick\n"
    "                               that ate the last apple asked for with --apples (default)\n"
    "                       quit    press Esc and K (after --apples apples); end at the game-over screen\n"
    "                       die     (after --apples apples) stop steering; end at the start screen after\n"
    "                               the death\n"
    "                       pause   (after --apples apples) press P; end in the pause\n"
    "                       escape  eat every apple, cut a gap beside the exit channel, leave the arena\n"
    "                               through it and run off the screen; end --offscreen-ticks ticks later\n"
    "  --apples N           apples to eat on level N+1 first (default 0)\n"
    "  --bonus              eat the bonus circle there too, waiting for it if need be\n"
    "  --offscreen-ticks N  ticks off the screen for escape (default 3000)\n"
    "  --clock HH:MM:SS.CC  the time of day at the start (default 08:00:00.00)\n"
    "  --step N             hundredths the clock moves on per tick (default 3)\n"
    "  --start-key KEY      the key for the first level start screen, a script key name (default Space)\n"
    "  --no-split           eat every apple whole; by default, on the levels before N+1, each apple is cut\n"
    "                       in two by a turn strip first, so that every green pixel crossed counts\n"
    "  --trace              a line on standard error for each level, apple and death\n"
    "  --out FILE           write the script there (default: standard output)\n"
    "  --dump NAME          also write the final screen as a dump, as the script command dump would\n"
    "The script is replayed at once; a replay that ends on another screen is an error (status 3).\n";

// Callers rely on this not returning: KeyValue has no return after it, and the option parser would
// step past its arguments.
[[noreturn]] void Usage(const std::string& error) {
  std::cerr << "vk_autopilot: " << error << '\n' << kUsage;
  std::exit(2);
}

// The whole text must be a number: "12x" leaves end at the x and is refused. Empty text needs its
// own test, since strtol stops at its terminating zero and gives 0. A number too large for long
// comes back as the largest long, which the upper limit rejects, and that limit also makes the
// cast to int lossless.
int Number(const std::string& text, const std::string& option) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > 100'000'000) Usage("bad number for " + option);
  return static_cast<int>(value);
}

// The extra %c catches trailing text: "08:00:00.00" fills four fields, "08:00:00.00x" fills five
// and is refused. The result is in hundredths since midnight, so 08:00:00.00 gives 8 * 60 * 60 *
// 100 = 2,880,000. The last field is a plain count of hundredths, so ".5" means 5 of them, not
// half a second.
int ClockValue(const std::string& text) {
  int h = 0, m = 0, s = 0, c = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%2d:%2d:%2d.%2d%c", &h, &m, &s, &c, &tail) != 4 || h > 23 || m > 59 || s > 59) {
    Usage("bad clock " + text + " (HH:MM:SS.CC)");
  }
  return ((h * 60 + m) * 60 + s) * 100 + c;
}

// The script's key names are tried first; any other single-byte text stands for itself. Size
// counts bytes, so a letter that takes two in UTF-8 is accepted only if it is in the table.
std::string KeyValue(const std::string& name) {
  for (const auto& [keyName, value] : vk::KeyNames()) {
    if (keyName == name) return value;
  }
  if (name.size() == 1) return name;
  Usage("unknown key " + name);
}

// These words must stay the ones --then accepts, because they go into the command line written at
// the head of the script.
const char* FinaleName(Finale finale) {
  switch (finale) {
    case Finale::Stop: return "stop";
    case Finale::Quit: return "quit";
    case Finale::Die: return "die";
    case Finale::Pause: return "pause";
    case Finale::Escape: return "escape";
  }
  return "?";
}

// Pixels, grid and text are all compared whatever the mode, so a difference in a part the current
// mode doesn't show also counts.
bool SameScreen(const vk::ScreenState& a, const vk::ScreenState& b) {
  return a.mode == b.mode && a.pixels == b.pixels && a.grid == b.grid && a.text == b.text;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string out;
  std::string dump;
  // Kept beside options.startKey, which holds the key's value, so that the script's header can
  // give the name as typed. Both defaults must mean the same key.
  std::string startKeyName = "Space";
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Takes the next argument and moves i onto it, so the loop doesn't read it as an option: with
    // "--levels 3" first, i goes from 0 to 1 and the loop continues at 2. `option` is bound to its
    // own element and still names the option afterwards. The value is taken as it stands, even
    // when it starts with dashes.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) Usage(option + " needs a value");
      return args[++i];
    };
    if (option == "--levels") {
      options.levels = Number(value(), option);
    } else if (option == "--then") {
      const std::string& what = value();
      if (what == "stop")
        options.finale = Finale::Stop;
      else if (what == "quit")
        options.finale = Finale::Quit;
      else if (what == "die")
        options.finale = Finale::Die;
      else if (what == "pause")
        options.finale = Finale::Pause;
      else if (what == "escape")
        options.finale = Finale::Escape;
      else
        Usage("--then takes stop, quit, die, pause or escape");
    } else if (option == "--apples") {
      options.apples = Number(value(), option);
    } else if (option == "--bonus") {
      options.bonus = true;
    } else if (option == "--offscreen-ticks") {
      options.offscreenTicks = Number(value(), option);
    } else if (option == "--clock") {
      options.clock = ClockValue(value());
    } else if (option == "--step") {
      options.clockStep = Number(value(), option);
    } else if (option == "--start-key") {
      startKeyName = value();
      options.startKey = KeyValue(startKeyName);
    } else if (option == "--no-split") {
      options.split = false;
    } else if (option == "--trace") {
      options.trace = true;
    } else if (option == "--out") {
      out = value();
    } else if (option == "--dump") {
      dump = value();
    } else if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      Usage("unknown option " + option);
    }
  }

  std::ostringstream script;
  std::ostringstream command;
  // Rebuilds the command from the parsed options, leaving out most of those still at their
  // defaults; --trace, --out and --dump are not recorded.
  command << "vk_autopilot --levels " << options.levels << " --then " << FinaleName(options.finale);
  if (options.apples > 0) command << " --apples " << options.apples;
  if (options.bonus) command << " --bonus";
  if (options.finale == Finale::Escape) command << " --offscreen-ticks " << options.offscreenTicks;
  command << " --clock " << vk::ClockText(options.clock) << " --step " << options.clockStep;
  if (startKeyName != "Space") command << " --start-key " << startKeyName;
  if (!options.split) command << " --no-split";
  script << "# Played by the autopilot: " << command.str() << '\n';

  // The header line is already in the stream, so the recorded lines follow it.
  vk::SessionRecorder recorder([&script](const std::string& line) {
    script << line << '\n';
    return true;
  });
  vk::autopilot::AutopilotBackend pilot(options);
  // Each object is handed to the next, so the order of declaration matters: they are destroyed in
  // reverse, the machine first. The pilot stays reachable here for its summary and verdict.
  vk::RecordingBackend backend(pilot, recorder);
  vk::Machine machine(backend);
  // Must come before script.str() is first read, so that whatever Finish still records reaches
  // both the output and the replay.
  backend.Finish(vk::RunProgram(machine, vk::MainMenu).ProgramEnded());
  std::cerr << "vk_autopilot: " << pilot.Summary() << '\n';

  if (!out.empty()) {
    // Binary mode keeps the line ends as they are in memory, so the file holds the same bytes as
    // the text replayed below.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << script.str();
    // Closing flushes the buffer, so the test after it also catches a write that fails only then,
    // as on a full disk.
    file.close();
    if (file.fail()) {
      std::cerr << "vk_autopilot: cannot write " << out << '\n';
      return 2;
    }
  } else {
    std::cout << script.str();
  }
  vk::OutputFolder folder;
  std::string error;
  if (!dump.empty() && !vk::WriteDump(machine.Screen(), folder, dump, error)) {
    std::cerr << "vk_autopilot: cannot write the dump " << dump << ": " << error << '\n';
    return 2;
  }
  if (!pilot.Succeeded()) {
    std::cerr << "vk_autopilot: did not get there: " << pilot.Failure() << '\n';
    return 1;
  }

  vk::ScreenState replayed;
  // Parses the text in memory instead of reading the file back, so the check works the same when
  // the script went to standard output.
  const vk::Script parsed = vk::ParseScript(script.str(), out.empty() ? "autopilot" : out);
  const int status = vk::RunScript(parsed, vk::MainMenu, &replayed);
  // A replay that returns a nonzero status counts as a mismatch even if the screens agree.
  if (status != 0 || !SameScreen(replayed, machine.Screen())) {
    std::cerr << "vk_autopilot: the replay of the script ends on another screen\n";
    return 3;
  }
  return 0;
}
