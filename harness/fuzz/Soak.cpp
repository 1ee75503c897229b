// The soak: the whole program played headless for a great many ticks by a seeded player, with its outcome checked.
#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/MainMenu.h"
#include "harness/eyes/ScreenReading.h"
#include "harness/fuzz/Autopilot.h"
#include "platform/Backend.h"
#include "platform/Keyboard.h"
#include "platform/Machine.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramRun.h"

namespace {

using vk::Console;
using vk::Machine;
using vk::ScreenMode;
using vk::fuzz::Autopilot;

constexpr int kDay = 8'640'000;

// A small, fully specified generator, so the same seed plays the same session everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0xD1B54A32D192ED03u + 0x8CB92BA72F3D8DD7u) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(int perMille) { return Below(1000) < perMille; }

 private:
  std::uint64_t state_;
};

struct Stats {
  std::uint64_t programRuns = 0;
  std::uint64_t quits = 0;
  std::uint64_t pauses = 0;
  std::uint64_t speedEntries = 0;
  std::uint64_t redoneEntries = 0;
};

// Thrown when the program stops making progress: key waits without end and no tick.
struct Stuck {};
// Thrown when a tick runs away drawing random numbers for an apple or bonus circle that finds no place.
struct Runaway {};

const std::array<std::string, 4> kArrows{vk::keys::kUp, vk::keys::kRight, vk::keys::kDown, vk::keys::kLeft};

// Plays like a restless player: mostly games, steered by the autopilot, with pauses, quit prompts, stray
// keys, speed entries, the information screens and the farewell mixed in.
class SoakPlayer : public vk::Backend {
 public:
  SoakPlayer(std::uint64_t seed, std::uint64_t ticks) : random_(seed), tickLimit_(ticks) {}

  const Stats& Results() const { return stats_; }
  const vk::fuzz::PlaySeen& Seen() const { return pilot_.Seen(); }
  std::uint64_t Ticks() const { return ticks_; }

  // The autopilot and the speed entry are told by more than a back end is handed: the player reads the
  // machine of each run itself.
  void StartRun(const Machine& machine) {
    machine_ = &machine;
    ++stats_.programRuns;
    pilot_.Reset();
  }

  int ReadClock() override { return clock_; }
  void CheckInput(Console) override {}

  void AwaitKey(Console console) override {
    Waited();
    if (console.screen.mode == ScreenMode::Text && InReadLine()) {
      TypeSpeedEntry(console);
    } else {
      AnyKey(console);  // an information screen, the farewell, a level start or the game over
    }
  }

  void AwaitKeyBriefly(Console console) override {
    Waited();
    const vk::ScreenState& screen = console.screen;
    if (screen.mode == ScreenMode::Text) {
      if (vk::eyes::SpeedScreenShown(screen)) {
        // Mostly ask for an entry; otherwise leave with whatever key.
        if (random_.Chance(750)) {
          console.keys.Press(vk::keys::kEnter);
        } else {
          PressOneOf(console, {vk::keys::kEsc, " ", vk::keys::kUp, "q", vk::keys::kTab});
        }
      } else {
        ChooseMenuItem(console);
      }
    } else if (vk::eyes::QuitPromptShown(screen)) {
      const int roll = random_.Below(100);
      if (roll < 80) {
        console.keys.Press(random_.Chance(500) ? "e" : "E");
      } else if (roll < 90) {
        ++stats_.quits;
        console.keys.Press(random_.Chance(500) ? "k" : "K");
      } else {
        PressOneOf(console, {vk::keys::kEsc, vk::keys::kUp, "3", "p", "x", vk::keys::kEnter});
      }
    } else {
      AnyKey(console);  // the pause
    }
  }

  void OnKeyTaken(Console, const std::string& key, bool byTickPoll) override {
    if (byTickPoll && (key == "P" || key == "p")) ++stats_.pauses;
    const std::uint64_t starts = pilot_.Seen().levelStarts;
    pilot_.KeyTaken(*machine_, key, byTickPoll);
    if (pilot_.Seen().levelStarts != starts) NewAttempt();
  }

  void SpendTickDelay(Console console, float) override {
    if (++ticks_ > tickLimit_) throw vk::SessionClosed{};
    waitsSinceTick_ = 0;
    clock_ = (clock_ + clockStep_) % kDay;
    const std::uint64_t starts = pilot_.Seen().levelStarts;
    pilot_.TickSpent(*machine_);
    if (pilot_.Seen().levelStarts != starts) NewAttempt();
    if (console.keys.Empty()) Play(console);
  }

  void OnRunawayDraws(Console) override { throw Runaway{}; }

 private:
  bool InReadLine() const {
    // The prompt stays in view while entries are asked again, even once the screen has scrolled.
    for (int row = 1; row <= machine_->CursorRow(); ++row) {
      if (vk::eyes::TextAt(machine_->Screen(), row, 1, " Uusi nopeus: ")) return true;
    }
    return false;
  }

  void Waited() {
    // Menus never tick, but a player who never gets to play means the program has stopped listening.
    if (++waitsSinceTick_ > 100'000) throw Stuck{};
    clock_ = (clock_ + 41) % kDay;
  }

  void NewAttempt() {
    // Each attempt gets its own pace of the clock, so the apples come from different seeds.
    clockStep_ = 1 + random_.Below(13);
  }

  void PressOneOf(Console console, std::initializer_list<std::string_view> keys) {
    const auto choice = keys.begin() + random_.Below(static_cast<int>(keys.size()));
    console.keys.Press(std::string(*choice));
  }

  static void PressText(Console console, std::string_view text) {
    for (const char c : text) console.keys.Press(std::string(1, c));
  }

  std::string RandomKey() {
    static const std::array<std::string, 24> keys{vk::keys::kUp,
                                                  vk::keys::kDown,
                                                  vk::keys::kLeft,
                                                  vk::keys::kRight,
                                                  vk::keys::kEnter,
                                                  vk::keys::kEsc,
                                                  vk::keys::kBackspace,
                                                  vk::keys::kDelete,
                                                  vk::keys::kHome,
                                                  vk::keys::kEnd,
                                                  vk::keys::kInsert,
                                                  vk::keys::kTab,
                                                  " ",
                                                  ",",
                                                  "\"",
                                                  "h",
                                                  "H",
                                                  "p",
                                                  "P",
                                                  "k",
                                                  "e",
                                                  "7",
                                                  "\x84",
                                                  "\x94"};
    return keys[static_cast<std::size_t>(random_.Below(static_cast<int>(keys.size())))];
  }

  void AnyKey(Console console) {
    const int roll = random_.Below(100);
    if (roll < 70) {
      console.keys.Press(" ");
    } else if (roll < 80) {
      // An arrow leaves its scan-code letter for the next WaitKey, which passes its screen at once.
      console.keys.Press(kArrows[static_cast<std::size_t>(random_.Below(4))]);
    } else {
      console.keys.Press(RandomKey());
    }
  }

  void ChooseMenuItem(Console console) {
    // The menu is built with item 1 highlighted every time it is shown.
    const int roll = random_.Below(1000);
    int item = 1;
    if (roll < 600) {
      item = 1;
    } else if (roll < 820) {
      item = 5;
    } else if (roll < 950) {
      item = 2 + random_.Below(3);
    } else if (roll < 985) {
      item = 6;
    } else {
      for (int i = random_.Below(20); i >= 0; --i) console.keys.Press(RandomKey());
      return;
    }
    // Down and round, or Up and round the other way.
    if (item > 1 && random_.Chance(300)) {
      for (int i = 0; i < 7 - item; ++i) console.keys.Press(vk::keys::kUp);
    } else {
      for (int i = 1; i < item; ++i) console.keys.Press(vk::keys::kDown);
    }
    console.keys.Press(vk::keys::kEnter);
  }

  void TypeSpeedEntry(Console console) {
    ++stats_.speedEntries;
    // Mostly the fast speeds, so that a million ticks take seconds rather than minutes.
    const int roll = random_.Below(1000);
    if (roll < 300) {
      PressText(console, "1");
    } else if (roll < 500) {
      PressText(console, "2");
    } else if (roll < 620) {
      PressText(console, "3");
    } else if (roll < 700) {
      PressText(console, std::to_string(4 + random_.Below(7)));
    } else if (roll < 760) {
      PressText(console, "  1  ");  // blanks around a number are dropped
    } else if (roll < 800) {
      ++stats_.redoneEntries;
      PressText(console, random_.Chance(500) ? "2,3" : "\"4\"x");  // asked again
    } else if (roll < 840) {
      PressText(console, "\"3\"");
    } else if (roll < 880) {
      // Typed and then mended: "19", Left, Backspace leaves "9"; Home, Delete, "2" then makes it "2".
      PressText(console, "19");
      console.keys.Press(vk::keys::kLeft);
      console.keys.Press(vk::keys::kBackspace);
      if (random_.Chance(500)) {
        console.keys.Press(vk::keys::kHome);
        console.keys.Press(vk::keys::kDelete);
        PressText(console, "2");
      }
    } else if (roll < 940) {
      // A long line of digits and commas, beyond what the entry holds.
      const int length = 50 + random_.Below(400);
      for (int i = 0; i < length; ++i) {
        console.keys.Press(random_.Chance(40) ? "," : std::string(1, static_cast<char>('0' + i % 10)));
      }
    } else {
      for (int i = random_.Below(12); i >= 0; --i) {
        const std::string key = RandomKey();
        if (key != vk::keys::kEnter) console.keys.Press(key);
      }
    }
    console.keys.Press(vk::keys::kEnter);
  }

  void Play(Console console) {
    // Now and then a key a player presses for its own sake; blind play, when the head has been lost, is
    // only such keys.
    const int roll = random_.Below(10000);
    if (roll < 8) {
      console.keys.Press(random_.Chance(500) ? "p" : "P");
    } else if (roll < 12) {
      console.keys.Press(vk::keys::kEsc);
    } else if (roll < 40 || (!pilot_.Tracking() && random_.Chance(20))) {
      console.keys.Press(RandomKey());
    } else if (roll < 41) {
      for (int i = random_.Below(60); i >= 0; --i) console.keys.Press(RandomKey());
    } else if (const std::string key = pilot_.Steer(*machine_); !key.empty()) {
      console.keys.Press(key);
    }
  }

  Random random_;
  Autopilot pilot_;
  const Machine* machine_ = nullptr;
  Stats stats_;
  std::uint64_t tickLimit_;
  std::uint64_t ticks_ = 0;
  std::uint64_t waitsSinceTick_ = 0;
  int clock_ = 8 * 360'000;
  int clockStep_ = 3;
};

long PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

bool Expect(bool holds, const char* what) {
  if (!holds) std::cerr << "soak: expected " << what << '\n';
  return holds;
}

constexpr const char* kUsage = "usage: soak [--ticks N] [--seed S] [--max-rss-mb M]\n";

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t ticks = 1'000'000;
  std::uint64_t seed = 1;
  long memoryLimit = 100;
  if (argc % 2 == 0) {
    std::cerr << kUsage;
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::uint64_t value = std::strtoull(argv[i + 1], nullptr, 10);
    if (option == "--ticks") {
      ticks = value;
    } else if (option == "--seed") {
      seed = value;
    } else if (option == "--max-rss-mb") {
      memoryLimit = static_cast<long>(value);
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }

  SoakPlayer player(seed, ticks);
  try {
    // The farewell ends the program; the player starts it again, as someone would, until the ticks are played.
    for (;;) {
      const auto machine = std::make_unique<Machine>(player);
      player.StartRun(*machine);
      if (!vk::RunProgram(*machine, vk::MainMenu).ProgramEnded()) break;
    }
  } catch (const Stuck&) {
    std::cerr << "soak: the program waited for keys 100000 times without a tick, at tick " << player.Ticks() << '\n';
    return 1;
  } catch (const Runaway&) {
    std::cerr << "soak: tick " << player.Ticks() << " made more than " << Machine::kRunawayDraws << " random draws\n";
    return 1;
  }

  const Stats& s = player.Results();
  const vk::fuzz::PlaySeen& seen = player.Seen();
  const long megabytes = PeakResidentMegabytes();
  std::cout << "soak: " << ticks << " ticks, seed " << seed << ": " << s.programRuns << " program runs, " << seen.games
            << " games, " << seen.levelStarts << " level starts, " << seen.completions
            << " levels completed (highest level " << seen.highestLevel << "), " << seen.gameOvers << " game overs, "
            << s.quits << " quits, " << s.pauses << " pauses, " << s.speedEntries << " speed entries ("
            << s.redoneEntries << " asked again), " << seen.lostTrack << " times the head was lost; peak memory "
            << megabytes << " MB\n";

  bool ok = Expect(megabytes <= memoryLimit, "the peak memory to stay within its limit");
  // A session this long has been down every road through the program at least once.
  if (ticks >= 500'000) {
    ok = Expect(seen.games >= 3, "several games") && ok;
    ok = Expect(seen.completions >= 1, "a completed level") && ok;
    ok = Expect(seen.levelStarts > seen.games + seen.completions, "deaths") && ok;
    ok = Expect(seen.gameOvers >= 2, "game overs") && ok;
    ok = Expect(s.pauses >= 1 && s.quits >= 1, "a pause and a quit") && ok;
    ok = Expect(s.speedEntries >= 1 && s.programRuns >= 2, "speed entries and a farewell") && ok;
  }
  return ok ? 0 : 1;
}
