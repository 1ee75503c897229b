// The autopilot: following the head from the keys the game reads, and greedy steering that keeps clear of harm.
#include "harness/fuzz/Autopilot.h"

#include <cstdlib>
#include <cstring>

#include "game/Colours.h"
#include "harness/eyes/Headings.h"
#include "harness/eyes/ScreenReading.h"
#include "platform/Keyboard.h"

namespace vk::fuzz {
namespace {

using eyes::ArrowKey;
using eyes::kDx;
using eyes::kDy;
using eyes::Reverse;

int Pixel(const Machine& machine, int x, int y) {
  return eyes::PixelAt(machine.Screen(), x, y);
}

// How far the top wall has come down: the light blue rows just inside the left side of the box.
int WallDepth(const Machine& machine) {
  int rows = 0;
  for (int y = 25; y < 400; ++y) rows += Pixel(machine, 51, y) == colour::LightBlue ? 1 : 0;
  return rows;
}

}  // namespace

void Autopilot::Reset() {
  tracking_ = false;
  skipPending_ = false;
  levelInGame_ = 0;
}

void Autopilot::KeyTaken(const Machine& machine, const std::string& key, bool byTickPoll) {
  if (byTickPoll) {
    // The game's own steering rule: an arrow turns unless it reverses.
    for (int direction = 1; direction <= 4; ++direction) {
      if (key == ArrowKey(direction) && direction != Reverse(heading_)) heading_ = direction;
    }
    return;
  }
  // An extended key taken by a WaitKey leaves its scan-code letter, which the next WaitKey returns at once:
  // if that is a level start's, the level starts without a key being taken.
  const ScreenState& screen = machine.Screen();
  const bool extended = key.size() == 2;
  if (screen.mode == ScreenMode::Graphics) {
    if (const auto level = eyes::LevelStartShown(screen)) {
      skipPending_ = extended;
      LevelStarted(*level);
    } else if (eyes::GameOverShown(screen)) {
      skipPending_ = extended;
      ++seen_.gameOvers;
    }
  } else if (eyes::MainMenuShown(screen)) {
    if (key == keys::kEnter && screen.Cell(4, 25).background == 1) {
      ++seen_.games;
      levelInGame_ = 0;
    }
  } else if (extended && !eyes::SpeedScreenShown(screen)) {
    skipPending_ = true;  // an information screen or the farewell
  }
}

void Autopilot::TickSpent(const Machine& machine) {
  ++ticks_;
  // The kept letter has gone with no level start taking a key since: a level start took the letter.
  if (skipPending_ && !machine.HasKeptScanCode()) {
    skipPending_ = false;
    const auto status = eyes::ReadStatus(machine.Screen());
    LevelStarted(status ? status->level : 0);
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
  if (colour != colour::Brown && !(strip && colour == colour::Black)) {
    // A level start passed unseen, or the worm is off the screen: no steering until the next start.
    ++seen_.lostTrack;
    tracking_ = false;
    return;
  }
  probeX_ += kDx[heading_];
  probeY_ += kDy[heading_];
}

int Autopilot::ClearRun(const Machine& machine, int direction, int reach) const {
  int x = probeX_, y = probeY_;
  for (int step = 1; step <= reach; ++step) {
    x += kDx[direction];
    y += kDy[direction];
    const int colour = Pixel(machine, x, y);
    if (colour == colour::LightBlue || colour == colour::Brown || colour == colour::Green) return step - 1;
    // The top wall comes down on whatever runs along beneath it.
    if (Pixel(machine, x, y - 1) == colour::LightBlue || Pixel(machine, x, y - 2) == colour::LightBlue) {
      return step - 1;
    }
  }
  return reach;
}

void Autopilot::FindApple(const Machine& machine) {
  const auto& pixels = machine.Screen().pixels;
  const auto* found = static_cast<const std::uint8_t*>(std::memchr(pixels.data(), colour::LightGreen, pixels.size()));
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
  if (eyes::GateOpen(machine.Screen())) {
    // Down the exit channel below the gate.
    targetX = 300;
    targetY = 430;
  } else {
    if (apple_ && Pixel(machine, appleX_, appleY_ - 3) != colour::LightGreen) apple_ = false;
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
    const int nextX = probeX_ + kDx[direction];
    const int nextY = probeY_ + kDy[direction];
    const long distance = std::labs(targetX - nextX) + std::labs(targetY - nextY);
    // Safety first, then distance, then keeping the heading.
    const long score = static_cast<long>(run) * 100'000 - distance * 4 + (direction == heading_ ? 2 : 0);
    if (score > bestScore) {
      bestScore = score;
      best = direction;
    }
  }
  return best == heading_ ? std::string() : ArrowKey(best);
}

}  // namespace vk::fuzz
