// The autopilot: following the head from the keys the game reads, and greedy steering that keeps clear of harm.
#include "harness/fuzz/Autopilot.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/Keyboard.h"

namespace vk::fuzz {
namespace {

// Colours under the head that end an attempt, and the one the head leaves behind.
constexpr int kGreen = 2;
constexpr int kBrown = 6;
constexpr int kLightBlue = 9;
constexpr int kLightGreen = 10;

// Directions as the game numbers them: 1 up, 2 right, 3 down, 4 left.
const std::array<std::string, 5> kDirectionKeys{"", keys::kUp, keys::kRight, keys::kDown, keys::kLeft};
constexpr std::array<int, 5> kStepX{0, 0, 1, 0, -1};
constexpr std::array<int, 5> kStepY{0, -1, 0, 1, 0};

int Reverse(int direction) {
  return direction == 0 ? 0 : (direction + 1) % 4 + 1;
}
std::size_t Index(int direction) {
  return static_cast<std::size_t>(direction);
}

int Pixel(const Machine& machine, int x, int y) {
  return machine.ReadPixel(static_cast<float>(x), static_cast<float>(y));
}

int GridNumberAt(const ScreenState& screen, int row, int column) {
  int value = 0;
  for (int c = column; c <= kTextColumns; ++c) {
    const std::uint8_t character = screen.grid[static_cast<std::size_t>((row - 1) * kTextColumns + (c - 1))];
    if (character < '0' || character > '9') break;
    value = value * 10 + (character - '0');
  }
  return value;
}

bool OnLevelStartScreen(const ScreenState& screen) {
  return Autopilot::GridAt(screen, 14, 36, "Kentt\x84 ");
}
bool InMenu(const ScreenState& screen) {
  return Autopilot::TextAt(screen, 1, 19, "Vinhakierukka");
}
bool OnSpeedScreen(const ScreenState& screen) {
  return Autopilot::TextAt(screen, 1, 1, " Nopeuden s");
}

// How far the top wall has come down: the light blue rows just inside the left side of the box.
int WallDepth(const Machine& machine) {
  int rows = 0;
  for (int y = 25; y < 400; ++y) rows += Pixel(machine, 51, y) == kLightBlue ? 1 : 0;
  return rows;
}

}  // namespace

bool Autopilot::TextAt(const ScreenState& screen, int row, int column, std::string_view text) {
  if (column - 1 + static_cast<int>(text.size()) > kTextColumns) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (screen.Cell(row, column + static_cast<int>(i)).character != static_cast<std::uint8_t>(text[i])) return false;
  }
  return true;
}

bool Autopilot::GridAt(const ScreenState& screen, int row, int column, std::string_view text) {
  if (column - 1 + static_cast<int>(text.size()) > kTextColumns) return false;
  const auto start = static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
  return std::memcmp(screen.grid.data() + start, text.data(), text.size()) == 0;
}

void Autopilot::Reset() {
  tracking_ = false;
  skipPending_ = false;
  levelInGame_ = 0;
}

void Autopilot::KeyTaken(const Machine& machine, const std::string& key, bool byTickPoll) {
  if (byTickPoll) {
    // The game's own steering rule: an arrow turns unless it reverses.
    for (int direction = 1; direction <= 4; ++direction) {
      if (key == kDirectionKeys[Index(direction)] && direction != Reverse(heading_)) heading_ = direction;
    }
    return;
  }
  // An extended key taken by a WaitKey leaves its scan-code letter, which the next WaitKey returns at once:
  // if that is a level start's, the level starts without a key being taken.
  const ScreenState& screen = machine.Screen();
  const bool extended = key.size() == 2;
  if (screen.mode == ScreenMode::Graphics) {
    if (OnLevelStartScreen(screen)) {
      skipPending_ = extended;
      LevelStarted(GridNumberAt(screen, 14, 44));
    } else if (GridAt(screen, 11, 34, "- Loppu -")) {
      skipPending_ = extended;
      ++seen_.gameOvers;
    }
  } else if (InMenu(screen)) {
    if (key == keys::kEnter && screen.Cell(4, 25).background == 1) {
      ++seen_.games;
      levelInGame_ = 0;
    }
  } else if (extended && !OnSpeedScreen(screen)) {
    skipPending_ = true;  // an information screen or the farewell
  }
}

void Autopilot::TickSpent(const Machine& machine) {
  ++ticks_;
  // The kept letter has gone with no level start taking a key since: a level start took the letter.
  if (skipPending_ && !machine.HasKeptScanCode()) {
    skipPending_ = false;
    LevelStarted(GridNumberAt(machine.Screen(), 28, 69));  // the status line's level
  }
  FollowHead(machine);
}

void Autopilot::LevelStarted(int level) {
  ++seen_.levelStarts;
  if (level > seen_.highestLevel) seen_.highestLevel = level;
  if (levelInGame_ != 0 && level > levelInGame_) ++seen_.completions;
  levelInGame_ = level;
  tracking_ = true;
  fresh_ = true;
  apple_ = false;
  appleSearchWait_ = 0;
  appleless_ = 0;
}

void Autopilot::FollowHead(const Machine& machine) {
  if (fresh_) {
    // Every attempt starts in the middle heading right; the first tick probes there. Its turn test pairs the
    // heading with the last attempt's, and a start to the right cuts nothing.
    probeX_ = 320;
    probeY_ = 240;
    heading_ = 2;
    lastHeading_ = 2;
    fresh_ = false;
  }
  if (!tracking_) return;
  // A turn up or left cuts a black strip beside the body, which may take the head pixel just drawn.
  const bool strip = (heading_ == 4 && (lastHeading_ == 1 || lastHeading_ == 3)) ||
                     (heading_ == 1 && (lastHeading_ == 2 || lastHeading_ == 4));
  const int colour = Pixel(machine, probeX_, probeY_);
  lastHeading_ = heading_;
  if (colour != kBrown && !(strip && colour == 0)) {
    // A level start passed unseen, or the worm is off the screen: no steering until the next start.
    ++seen_.lostTrack;
    tracking_ = false;
    return;
  }
  probeX_ += kStepX[Index(heading_)];
  probeY_ += kStepY[Index(heading_)];
}

int Autopilot::ClearRun(const Machine& machine, int direction, int reach) const {
  int x = probeX_, y = probeY_;
  for (int step = 1; step <= reach; ++step) {
    x += kStepX[Index(direction)];
    y += kStepY[Index(direction)];
    const int colour = Pixel(machine, x, y);
    if (colour == kLightBlue || colour == kBrown || colour == kGreen) return step - 1;
    // The top wall comes down on whatever runs along beneath it.
    if (Pixel(machine, x, y - 1) == kLightBlue || Pixel(machine, x, y - 2) == kLightBlue) return step - 1;
  }
  return reach;
}

void Autopilot::FindApple(const Machine& machine) {
  const auto& pixels = machine.Screen().pixels;
  const auto* found = static_cast<const std::uint8_t*>(std::memchr(pixels.data(), kLightGreen, pixels.size()));
  apple_ = found != nullptr;
  if (apple_) {
    const auto offset = static_cast<int>(found - pixels.data());
    // Aim a little below the disc's topmost pixel, into the disc.
    appleX_ = offset % kScreenWidth;
    appleY_ = offset / kScreenWidth + 3;
  }
}

std::string Autopilot::Steer(const Machine& machine) {
  if (!tracking_) return {};
  int targetX = probeX_, targetY = probeY_;
  const bool gateOpen = Pixel(machine, 300, 401) == 0 && Pixel(machine, 300, 402) == 0;
  if (gateOpen) {
    // Down the exit channel below the gate.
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
      appleless_ = 0;
    } else if (++appleless_ > 200) {
      // The apple lies buried under the wall, and no other comes on this attempt: run into something.
      return {};
    }
  }
  // Hold the wall once it is on its way, for as long as slowdowns last; one while one runs does nothing.
  if (ticks_ % 20 == 0 && WallDepth(machine) > 60) return "h";

  constexpr int kReach = 6;
  int best = heading_;
  long bestScore = -1;
  for (int direction = 1; direction <= 4; ++direction) {
    if (direction == Reverse(heading_)) continue;
    const int run = ClearRun(machine, direction, kReach);
    const int nextX = probeX_ + kStepX[Index(direction)];
    const int nextY = probeY_ + kStepY[Index(direction)];
    const long distance = std::labs(targetX - nextX) + std::labs(targetY - nextY);
    // Safety first, then distance, then keeping the heading.
    const long score = static_cast<long>(run) * 100'000 - distance * 4 + (direction == heading_ ? 2 : 0);
    if (score > bestScore) {
      bestScore = score;
      best = direction;
    }
  }
  return best == heading_ ? std::string() : kDirectionKeys[Index(best)];
}

}  // namespace vk::fuzz
