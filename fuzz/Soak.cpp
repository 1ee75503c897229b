// The soak: the whole program played headless for a great many ticks by a seeded player, with its outcome checked.
#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainMenu.h"
#include "platform/Backend.h"
#include "platform/Keyboard.h"
#include "platform/Machine.h"
#include "platform/ProgramEnd.h"

namespace {

using vk::Machine;
using vk::ScreenMode;

// Colours under the head that end an attempt, and the one the head leaves behind.
constexpr int kLightBlue = 9;
constexpr int kBrown = 6;
constexpr int kGreen = 2;
constexpr int kLightGreen = 10;
constexpr int kDay = 8'640'000;

// A small, fully specified generator, so the same seed plays the same session everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15u + 1) {}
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
  std::uint64_t games = 0;
  std::uint64_t levelStarts = 0;
  std::uint64_t completions = 0;
  std::uint64_t gameOvers = 0;
  std::uint64_t quits = 0;
  std::uint64_t pauses = 0;
  std::uint64_t speedEntries = 0;
  std::uint64_t redoneEntries = 0;
  std::uint64_t lostTrack = 0;
  int highestLevel = 0;
};

// Thrown when the program stops making progress: key waits without end and no tick.
struct Stuck {};

const std::array<std::string, 5> kDirectionKeys{"", vk::keys::kUp, vk::keys::kRight, vk::keys::kDown, vk::keys::kLeft};
constexpr std::array<int, 5> kStepX{0, 0, 1, 0, -1};
constexpr std::array<int, 5> kStepY{0, -1, 0, 1, 0};
int Reverse(int direction) { return direction == 0 ? 0 : (direction + 1) % 4 + 1; }

// Plays like a restless player: mostly games, steered towards the apples and the open gate by following the
// worm's head from the keys the game reads, with pauses, quit prompts, slowdowns, speed entries, the
// information screens and the farewell mixed in.
class SoakPlayer : public vk::Backend {
 public:
  SoakPlayer(std::uint64_t seed, std::uint64_t ticks) : random_(seed), tickLimit_(ticks) {}

  const Stats& Results() const { return stats_; }
  std::uint64_t Ticks() const { return ticks_; }

  void StartRun() {
    ++stats_.programRuns;
    tracking_ = false;
    skipPending_ = false;
  }

  int ReadClock() override { return clock_; }
  void CheckInput(Machine&) override {}

  void AwaitKey(Machine& machine) override {
    Waited();
    if (machine.Screen().mode == ScreenMode::Text) {
      if (InReadLine(machine)) {
        TypeSpeedEntry(machine);
      } else {
        AnyKey(machine);  // an information screen or the farewell
      }
    } else {
      AnyKey(machine);  // the level start or the game over
    }
  }

  void AwaitKeyBriefly(Machine& machine) override {
    Waited();
    const vk::ScreenState& screen = machine.Screen();
    if (screen.mode == ScreenMode::Text) {
      if (TextAt(screen, 1, 1, " Nopeuden s")) {
        // Mostly ask for an entry; otherwise leave with whatever key.
        if (random_.Chance(750)) {
          machine.Keys().Press(vk::keys::kEnter);
        } else {
          PressOneOf(machine, {vk::keys::kEsc, " ", vk::keys::kUp, "q", vk::keys::kTab});
        }
      } else {
        ChooseMenuItem(machine);
      }
    } else if (GridAt(screen, 1, 8, "(Haluatko")) {
      const int roll = random_.Below(100);
      if (roll < 80) {
        machine.Keys().Press(random_.Chance(500) ? "e" : "E");
      } else if (roll < 90) {
        machine.Keys().Press(random_.Chance(500) ? "k" : "K");
      } else {
        PressOneOf(machine, {vk::keys::kEsc, vk::keys::kUp, "3", "p", "x", vk::keys::kEnter});
      }
    } else {
      AnyKey(machine);  // the pause
    }
  }

  void OnKeyTaken(Machine& machine, const std::string& key, bool byTickPoll) override {
    const vk::ScreenState& screen = machine.Screen();
    if (byTickPoll) {
      if (key == "P" || key == "p") ++stats_.pauses;
      // The game's own steering rule: an arrow turns unless it reverses.
      for (int direction = 1; direction <= 4; ++direction) {
        if (key == kDirectionKeys[direction] && direction != Reverse(heading_)) heading_ = direction;
      }
      return;
    }
    // An extended key taken by a WaitKey leaves its scan-code letter, and the next WaitKey returns that at
    // once: if that is a level start's, the level starts without a key being taken.
    const bool extended = key.size() == 2;
    if (screen.mode == ScreenMode::Graphics) {
      if (GridAt(screen, 14, 36, "Kentt\x84 ")) {
        skipPending_ = extended;
        LevelStarted(LevelNumberOnStartScreen(screen));
      } else if (GridAt(screen, 11, 34, "- Loppu -")) {
        skipPending_ = extended;
        ++stats_.gameOvers;
      } else if (GridAt(screen, 1, 8, "(Haluatko") && (key == "k" || key == "K")) {
        ++stats_.quits;
      }
    } else if (extended && !TextAt(screen, 1, 19, "Vinhakierukka") && !TextAt(screen, 1, 1, " Nopeuden s")) {
      skipPending_ = true;  // an information screen or the farewell
    } else if (TextAt(screen, 1, 19, "Vinhakierukka") && key == vk::keys::kEnter && TextAt(screen, 4, 25, "  Pelaa") &&
               screen.Cell(4, 25).background == 1) {
      ++stats_.games;
      levelInGame_ = 0;
    }
  }

  void SpendTickDelay(Machine& machine, float) override {
    if (++ticks_ > tickLimit_) throw vk::SessionClosed{};
    waitsSinceTick_ = 0;
    clock_ = (clock_ + clockStep_) % kDay;
    // The kept scan-code letter is gone and no key was taken by a level start since: a level start took it.
    if (skipPending_ && !machine.HasKeptScanCode()) {
      skipPending_ = false;
      LevelStarted(StatusLevel(machine.Screen()));
    }
    FollowHead(machine);
    if (machine.Keys().Empty()) Play(machine);
  }

  void OnRunawayDraws(Machine&) override {
    // Only a clock that stands still can make an apple unplaceable, and this clock always moves.
    std::cerr << "soak: a tick made " << Machine::kRunawayDraws << " random draws at tick " << ticks_ << '\n';
    std::exit(1);
  }

 private:
  // Text on the text screen, in code page 437, compared cell by cell.
  static bool TextAt(const vk::ScreenState& screen, int row, int column, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (screen.Cell(row, column + static_cast<int>(i)).character != static_cast<std::uint8_t>(text[i])) return false;
    }
    return true;
  }
  static bool GridAt(const vk::ScreenState& screen, int row, int column, std::string_view text) {
    const std::size_t start = static_cast<std::size_t>((row - 1) * vk::kTextColumns + (column - 1));
    return std::memcmp(screen.grid.data() + start, text.data(), text.size()) == 0;
  }
  static int NumberAt(const vk::ScreenState& screen, int row, int column) {
    int value = 0;
    for (int c = column; c <= vk::kTextColumns; ++c) {
      const std::uint8_t character = screen.grid[(row - 1) * vk::kTextColumns + (c - 1)];
      if (character < '0' || character > '9') break;
      value = value * 10 + (character - '0');
    }
    return value;
  }
  static int LevelNumberOnStartScreen(const vk::ScreenState& screen) { return NumberAt(screen, 14, 44); }
  static int StatusLevel(const vk::ScreenState& screen) { return NumberAt(screen, 28, 69); }

  static bool InReadLine(const Machine& machine) {
    // The prompt stays in view while entries are asked again, even once the screen has scrolled.
    for (int row = 1; row <= machine.CursorRow(); ++row) {
      if (TextAt(machine.Screen(), row, 1, " Uusi nopeus: ")) return true;
    }
    return false;
  }

  void Waited() {
    // Menus never tick, but a player who never gets to play means the program has stopped listening.
    if (++waitsSinceTick_ > 100'000) throw Stuck{};
    clock_ = (clock_ + 41) % kDay;
  }

  void PressOneOf(Machine& machine, std::initializer_list<std::string_view> keys) {
    const auto choice = keys.begin() + random_.Below(static_cast<int>(keys.size()));
    machine.Keys().Press(std::string(*choice));
  }

  void PressText(Machine& machine, std::string_view text) {
    for (const char c : text) machine.Keys().Press(std::string(1, c));
  }

  std::string RandomKey() {
    static const std::array<std::string, 24> keys{
        vk::keys::kUp, vk::keys::kDown, vk::keys::kLeft, vk::keys::kRight, vk::keys::kEnter, vk::keys::kEsc,
        vk::keys::kBackspace, vk::keys::kDelete, vk::keys::kHome, vk::keys::kEnd, vk::keys::kInsert, vk::keys::kTab,
        " ", ",", "\"", "h", "H", "p", "P", "k", "e", "7", "\x84", "\x94"};
    return keys[static_cast<std::size_t>(random_.Below(static_cast<int>(keys.size())))];
  }

  void AnyKey(Machine& machine) {
    const int roll = random_.Below(100);
    if (roll < 70) {
      machine.Keys().Press(" ");
    } else if (roll < 80) {
      // An arrow leaves its scan-code letter for the next WaitKey, which passes its screen at once.
      machine.Keys().Press(kDirectionKeys[static_cast<std::size_t>(1 + random_.Below(4))]);
    } else {
      machine.Keys().Press(RandomKey());
    }
  }

  void ChooseMenuItem(Machine& machine) {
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
      for (int i = random_.Below(20); i >= 0; --i) machine.Keys().Press(RandomKey());
      return;
    }
    // Down and round, or Up and round the other way.
    if (item > 1 && random_.Chance(300)) {
      for (int i = 0; i < 7 - item; ++i) machine.Keys().Press(vk::keys::kUp);
    } else {
      for (int i = 1; i < item; ++i) machine.Keys().Press(vk::keys::kDown);
    }
    machine.Keys().Press(vk::keys::kEnter);
  }

  void TypeSpeedEntry(Machine& machine) {
    ++stats_.speedEntries;
    const int roll = random_.Below(1000);
    if (roll < 300) {
      PressText(machine, "1");
    } else if (roll < 500) {
      PressText(machine, "2");
    } else if (roll < 620) {
      PressText(machine, "3");
    } else if (roll < 700) {
      PressText(machine, std::to_string(4 + random_.Below(7)));
    } else if (roll < 760) {
      PressText(machine, "  1  ");  // blanks around a number are dropped
    } else if (roll < 800) {
      ++stats_.redoneEntries;
      PressText(machine, random_.Chance(500) ? "2,3" : "\"4\"x");  // asked again
    } else if (roll < 840) {
      PressText(machine, "\"3\"");
    } else if (roll < 880) {
      // Typed and then mended: "19", Left, Backspace gives "9"; Home, Insert, "2" then End gives "29"...
      PressText(machine, "19");
      machine.Keys().Press(vk::keys::kLeft);
      machine.Keys().Press(vk::keys::kBackspace);
      if (random_.Chance(500)) {
        machine.Keys().Press(vk::keys::kHome);
        machine.Keys().Press(vk::keys::kDelete);
        PressText(machine, "2");
      }
    } else if (roll < 940) {
      // A long line, beyond what the entry holds.
      const int length = 50 + random_.Below(400);
      for (int i = 0; i < length; ++i) machine.Keys().Press(RandomKey() == "," ? "," : std::string(1, static_cast<char>('0' + i % 10)));
    } else {
      for (int i = random_.Below(12); i >= 0; --i) {
        const std::string key = RandomKey();
        if (key != vk::keys::kEnter) machine.Keys().Press(key);
      }
    }
    machine.Keys().Press(vk::keys::kEnter);
  }

  void LevelStarted(int level) {
    ++stats_.levelStarts;
    if (level > stats_.highestLevel) stats_.highestLevel = level;
    if (levelInGame_ != 0 && level > levelInGame_) ++stats_.completions;
    levelInGame_ = level;
    // Every attempt starts in the middle heading right; the first tick probes there.
    tracking_ = true;
    fresh_ = true;
    apple_ = false;
    appleSearchWait_ = 0;
    // Each attempt gets its own pace of the clock, so the apples come from different seeds.
    clockStep_ = 1 + random_.Below(13);
  }

  int Pixel(const Machine& machine, int x, int y) const { return machine.ReadPixel(static_cast<float>(x), static_cast<float>(y)); }

  // The tick has probed `probe_`, drawn the head there and moved on by `heading_`.
  void FollowHead(Machine& machine) {
    if (fresh_) {
      probeX_ = 320;
      probeY_ = 240;
      heading_ = 2;
      fresh_ = false;
      // The first tick's turn test pairs its heading with the last attempt's, and a rightward start cuts nothing.
      lastHeading_ = 2;
    }
    if (!tracking_) return;
    // A turn up or left cuts a black strip beside the body, which may take the head pixel just drawn.
    const bool strip = (heading_ == 4 && (lastHeading_ == 1 || lastHeading_ == 3)) ||
                       (heading_ == 1 && (lastHeading_ == 2 || lastHeading_ == 4));
    const int colour = Pixel(machine, probeX_, probeY_);
    lastHeading_ = heading_;
    if (colour != kBrown && !(strip && colour == 0)) {
      // Lost: a level start passed unseen or the worm is off the screen. Play blind until the next start.
      ++stats_.lostTrack;
      if (std::getenv("SOAK_DEBUG")) std::cerr << "lost at tick " << ticks_ << " probe " << probeX_ << "," << probeY_ << " heading " << heading_ << " colour " << Pixel(machine, probeX_, probeY_) << " level " << levelInGame_ << "\n";
      tracking_ = false;
      return;
    }
    probeX_ += kStepX[static_cast<std::size_t>(heading_)];
    probeY_ += kStepY[static_cast<std::size_t>(heading_)];
  }

  // How far the head can go in `direction` from the next probe before something kills it (up to `reach`).
  int ClearRun(const Machine& machine, int direction, int reach) const {
    int x = probeX_, y = probeY_;
    for (int step = 1; step <= reach; ++step) {
      x += kStepX[static_cast<std::size_t>(direction)];
      y += kStepY[static_cast<std::size_t>(direction)];
      const int colour = Pixel(machine, x, y);
      if (colour == kLightBlue || colour == kBrown || colour == kGreen) return step - 1;
    }
    return reach;
  }

  void FindApple(const Machine& machine) {
    const auto& pixels = machine.Screen().pixels;
    const auto* found = static_cast<const std::uint8_t*>(std::memchr(pixels.data(), kLightGreen, pixels.size()));
    apple_ = found != nullptr;
    if (apple_) {
      const auto offset = static_cast<int>(found - pixels.data());
      // The topmost pixel of the disc; its centre lies a little lower.
      appleX_ = offset % vk::kScreenWidth;
      appleY_ = offset / vk::kScreenWidth + 3;
    }
  }

  void Play(Machine& machine) {
    // Now and then a key a player presses for its own sake.
    const int roll = random_.Below(10000);
    if (roll < 8) {
      machine.Keys().Press(random_.Chance(500) ? "p" : "P");
      return;
    }
    if (roll < 12) {
      machine.Keys().Press(vk::keys::kEsc);
      return;
    }
    if (roll < 40 || !tracking_) {
      if (roll < 40 || random_.Chance(20)) machine.Keys().Press(RandomKey());
      return;
    }
    if (roll < 41) {
      for (int i = random_.Below(60); i >= 0; --i) machine.Keys().Press(RandomKey());
      return;
    }
    Steer(machine);
  }

  void Steer(Machine& machine) {
    // With the gate open, make for the exit channel below it; else for the apple.
    int targetX = probeX_, targetY = probeY_;
    const bool gateOpen = Pixel(machine, 300, 401) == 0 && Pixel(machine, 300, 402) == 0;
    if (gateOpen) {
      targetX = 300;
      targetY = 430;
    } else {
      if (apple_ && Pixel(machine, appleX_, appleY_ - 3) != kLightGreen) apple_ = false;
      if (!apple_ && appleSearchWait_-- <= 0) {
        FindApple(machine);
        appleSearchWait_ = apple_ ? 0 : 16;
      }
      if (apple_) {
        targetX = appleX_;
        targetY = appleY_;
      }
    }
    // The wall comes down: hold it once it is halfway.
    if (ticks_ % 97 == 0 && Pixel(machine, 60, 220) == kLightBlue) {
      machine.Keys().Press("h");
      return;
    }

    constexpr int kReach = 6;
    int best = heading_;
    long bestScore = -1;
    for (int direction = 1; direction <= 4; ++direction) {
      if (direction == Reverse(heading_)) continue;
      const int run = ClearRun(machine, direction, kReach);
      const int nextX = probeX_ + kStepX[static_cast<std::size_t>(direction)];
      const int nextY = probeY_ + kStepY[static_cast<std::size_t>(direction)];
      const long distance = std::labs(targetX - nextX) + std::labs(targetY - nextY);
      // Safety first, then distance, then keeping the heading.
      const long score = static_cast<long>(run) * 100'000 - distance * 4 + (direction == heading_ ? 2 : 0);
      if (score > bestScore) {
        bestScore = score;
        best = direction;
      }
    }
    if (best != heading_) machine.Keys().Press(kDirectionKeys[static_cast<std::size_t>(best)]);
  }

  Random random_;
  Stats stats_;
  std::uint64_t tickLimit_;
  std::uint64_t ticks_ = 0;
  std::uint64_t waitsSinceTick_ = 0;
  int clock_ = 8 * 360'000;
  int clockStep_ = 3;
  bool skipPending_ = false;
  int levelInGame_ = 0;
  bool tracking_ = false;
  bool fresh_ = false;
  int probeX_ = 0, probeY_ = 0, heading_ = 2, lastHeading_ = 2;
  bool apple_ = false;
  int appleX_ = 0, appleY_ = 0;
  int appleSearchWait_ = 0;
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

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t ticks = 1'000'000;
  std::uint64_t seed = 1;
  long memoryLimit = 200;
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
      std::cerr << "usage: soak [--ticks N] [--seed S] [--max-rss-mb M]\n";
      return 2;
    }
  }
  if (argc % 2 == 0) {
    std::cerr << "usage: soak [--ticks N] [--seed S] [--max-rss-mb M]\n";
    return 2;
  }

  SoakPlayer player(seed, ticks);
  try {
    // The farewell ends the program; the player starts it again, as someone would, until the ticks are played.
    for (;;) {
      player.StartRun();
      const auto machine = std::make_unique<Machine>(player);
      try {
        vk::MainMenu(*machine);
      } catch (const vk::ProgramEnded&) {
      }
    }
  } catch (const vk::SessionClosed&) {
  } catch (const Stuck&) {
    std::cerr << "soak: the program waited for keys 100000 times without a tick, at tick " << player.Ticks() << '\n';
    return 1;
  }

  const Stats& s = player.Results();
  const long megabytes = PeakResidentMegabytes();
  std::cout << "soak: " << ticks << " ticks, seed " << seed << ": " << s.programRuns << " program runs, " << s.games
            << " games, " << s.levelStarts << " level starts, " << s.completions << " levels completed (highest level "
            << s.highestLevel << "), " << s.gameOvers << " game overs, " << s.quits << " quits, " << s.pauses
            << " pauses, " << s.speedEntries << " speed entries (" << s.redoneEntries << " asked again), "
            << s.lostTrack << " times the head was lost; peak memory " << megabytes << " MB\n";

  bool ok = Expect(megabytes <= memoryLimit, "the peak memory to stay within its limit");
  // A session this long has seen every road through the program at least once.
  if (ticks >= 100'000) {
    ok = Expect(s.games >= 3, "several games") && ok;
    ok = Expect(s.completions >= 1, "a completed level") && ok;
    ok = Expect(s.levelStarts > s.games + s.completions, "deaths") && ok;
    ok = Expect(s.gameOvers >= 2, "game overs") && ok;
    ok = Expect(s.pauses >= 1 && s.quits >= 1, "a pause and a quit") && ok;
    ok = Expect(s.speedEntries >= 1 && s.programRuns >= 2, "speed entries and a farewell") && ok;
  }
  return ok ? 0 : 1;
}
