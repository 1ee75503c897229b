// A back end that plays: it starts a game from the main menu, steers the worm by what the screen shows, and
// ends the session where its options ask.
#include "harness/autopilot/AutopilotBackend.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "game/Colours.h"
#include "platform/Keyboard.h"
#include "platform/ProgramEnd.h"

namespace vk::autopilot {
namespace {

constexpr int kDay = 8'640'000;
constexpr int kTailDelay = 20;  // ticks from plotting a head pixel to erasing it as the tail
constexpr int kAppleRadius = 6;

// The exit channel's right-hand column and the rows of the way out through a gap cut beside it.
constexpr int kChannelColumn = 312;
constexpr int kTurnRow = 420;
constexpr int kSidewaysColumn = 306;
constexpr int kOutRow = 410;

int Pixel(int x, int y) {
  return y * kScreenWidth + x;
}

int SlowdownLength(int level) {
  if (level <= 5) return 60 + 3 * (level - 1);
  if (level == 6) return 77;
  return 6 * level + 41;
}

// A turn strip as the worm draws it: from its tail point, for the turns up or left only.
bool StripOf(int previous, int heading, int tailX, int tailY, std::array<int, 4>& line) {
  if (previous == kUp && heading == kLeft)
    line = {tailX + 1, tailY, tailX + 1, tailY - 20};
  else if (previous == kDown && heading == kLeft)
    line = {tailX + 1, tailY, tailX + 1, tailY + 20};
  else if (previous == kRight && heading == kUp)
    line = {tailX, tailY + 1, tailX + 20, tailY + 1};
  else if (previous == kLeft && heading == kUp)
    line = {tailX, tailY + 1, tailX - 20, tailY + 1};
  else
    return false;
  return true;
}

// The ways to cut an apple centred on (0, 0) and eat its pieces. Each starts where the tail will be when the
// strip is drawn, runs 8 pixels along one side, turns towards the apple for 12, and then crosses it beside the
// strip, whose line runs through the centre: every green pixel crossed then counts as an apple.
struct SplitWay {
  int entryX, entryY;
  int first, firstCount;  // the run along the side
  int second;             // 12 pixels past the apple
  int cross;              // the heading of the crossing, 16 pixels
};
constexpr std::array<SplitWay, 4> kSplitWays{{
    {-1, -11, kRight, 8, kDown, kLeft},  // strip of a turn down to left, in column 0
    {-1, 11, kRight, 8, kUp, kLeft},     // up to left, column 0
    {-11, -1, kDown, 8, kRight, kUp},    // right to up, row 0
    {11, -1, kDown, 8, kLeft, kUp},      // left to up, row 0
}};

}  // namespace

AutopilotBackend::AutopilotBackend(const Options& options)
    : options_(options), clock_(options.clock), plotTick_(std::size_t{kScreenWidth} * kScreenHeight, -1) {}

void AutopilotBackend::Close() {
  succeeded_ = true;
  throw SessionClosed{0};
}

void AutopilotBackend::Fail(const std::string& why) {
  failure_ = why + " (level " + std::to_string(level_) + ", tick " + std::to_string(runTick_) + " of the attempt)";
  throw SessionClosed{1};
}

std::string AutopilotBackend::Summary() const {
  char text[160];
  std::snprintf(text, sizeof text, "%d levels completed, %d deaths, %llu ticks, %d bonus circles eaten",
                levelsCompleted_, deaths_, static_cast<unsigned long long>(sessionTicks_), bonusesEaten_);
  return text;
}

void AutopilotBackend::AwaitKey(Console console) {
  const ScreenState& screen = console.screen;
  if (const auto shown = eyes::LevelStartShown(screen)) {
    if (steeringOff_) Close();  // the death the finale waited for
    const bool stopHere = options_.finale == Finale::Stop && options_.apples == 0 && !options_.bonus;
    if (*shown == options_.levels + 1 && stopHere) {
      levelsCompleted_ = *shown - 1;
      Close();
    }
    console.keys.Press(firstLevelStart_ ? options_.startKey : " ");
    firstLevelStart_ = false;
    runStarting_ = true;
    return;
  }
  if (eyes::GameOverShown(screen)) {
    if (quitAsked_ || steeringOff_) Close();
    Fail("lost the game");
  }
  Fail("the program waits for a key on a screen the autopilot does not know");
}

void AutopilotBackend::AwaitKeyBriefly(Console console) {
  const ScreenState& screen = console.screen;
  if (screen.mode == ScreenMode::Text) {
    if (gameStarted_) Fail("back in the main menu");
    gameStarted_ = true;
    console.keys.Press(keys::kEnter);  // item 1, play
    return;
  }
  if (eyes::QuitPromptShown(screen) && quitAsked_) {
    console.keys.Press("k");
    return;
  }
  if (eyes::PauseShown(screen) && pauseAsked_) Close();
  Fail("the game polls for a key where the autopilot did not expect it");
}

void AutopilotBackend::OnRunawayDraws(Console) {
  Fail("a tick made a runaway number of random draws");
}

void AutopilotBackend::SpendTickDelay(Console console, float) {
  clock_ = (clock_ + options_.clockStep) % kDay;
  if (++sessionTicks_ > options_.tickLimit) Fail("ran out of ticks");
  const ScreenState& screen = console.screen;
  const auto status = eyes::ReadStatus(screen);
  if (!status) Fail("a tick ran without the status line");
  const int lives = eyes::LivesMarks(screen);
  // A level start screen that an arrow key's kept half passed at once shows only in the status line.
  if (runStarting_ || status->level != level_ || lives != lives_) StartRun(*status, lives);
  if (OnLastLevel() && runTick_ == 0 && options_.finale == Finale::Stop && options_.apples == 0 && !options_.bonus) {
    Close();
  }
  const int eatenBefore = applesEaten_;
  AdvanceModel(screen);
  if (status->applesCollected > applesEaten_) {
    // An apple placed and eaten in one tick shows only in the next status line.
    if (options_.trace) std::fprintf(stderr, "  an apple eaten unseen\n");
    applesEaten_ = status->applesCollected;
  }
  if (options_.trace && applesEaten_ != eatenBefore) {
    std::fprintf(stderr, "  level %d tick %d: %d apples\n", level_, runTick_, applesEaten_);
  }
  const std::string key = Decide(screen, *status);
  if (!key.empty()) console.keys.Press(key);
  if (options_.trace && runTick_ % 100 == 0) {
    std::fprintf(stderr, "  level %d tick %d head (%d,%d) heading %d wall %d apple %d aim %d plan %zu/%zu\n", level_,
                 runTick_, headX_, headY_, heading_, wallTop_, applePresent_, static_cast<int>(planAim_), planNext_,
                 plan_.size());
  }
}

int AutopilotBackend::WantedApples(const eyes::StatusLine& status) const {
  return options_.finale == Finale::Escape ? status.applesRequired : options_.apples;
}

void AutopilotBackend::StartRun(const eyes::StatusLine& status, int lives) {
  if (status.level == level_ && lives < lives_) {
    ++deaths_;
    if (options_.trace) {
      std::fprintf(stderr, "death: level %d tick %d head (%d,%d) heading %d wall %d apples %d\n", level_, runTick_,
                   headX_, headY_, heading_, wallTop_, applesEaten_);
    }
  } else if (options_.trace) {
    std::fprintf(stderr, "level %d (session tick %llu)\n", status.level,
                 static_cast<unsigned long long>(sessionTicks_));
  }
  levelsCompleted_ = status.level - 1;
  level_ = status.level;
  lives_ = lives;
  runStarting_ = false;
  runTick_ = 0;
  headX_ = 320;
  headY_ = 240;
  heading_ = kRight;
  nextProbeColour_ = 0;
  for (const BodyPixel& pixel : body_) plotTick_[static_cast<std::size_t>(Pixel(pixel.x, pixel.y))] = -1;
  body_.clear();
  wallTop_ = 25;
  slowdownEnd_ = -1;
  applesEaten_ = 0;
  bonusEaten_ = false;
  holdWall_ = false;
  stuckTicks_ = 0;
  plan_.clear();
  planNext_ = 0;
  escape_ = EscapeStage::Apples;
  offscreenTicks_ = 0;
}

void AutopilotBackend::AdvanceModel(const ScreenState& screen) {
  ++runTick_;
  // This tick probed the head's pixel, plotted it, and moved the head on.
  if (nextProbeColour_ == colour::LightGreen) {
    ++applesEaten_;
    holdWall_ = false;
  }
  if (nextProbeColour_ == colour::DarkGrey && !bonusEaten_) {
    bonusEaten_ = true;
    ++bonusesEaten_;
  }
  if (OnScreen(headX_, headY_)) {
    body_.push_back({headX_, headY_, runTick_});
    plotTick_[static_cast<std::size_t>(Pixel(headX_, headY_))] = runTick_;
  }
  while (!body_.empty() && body_.front().tick + kTailDelay <= runTick_) {
    auto& tick = plotTick_[static_cast<std::size_t>(Pixel(body_.front().x, body_.front().y))];
    if (tick == body_.front().tick) tick = -1;
    body_.pop_front();
  }
  headX_ += kDx[heading_];
  headY_ += kDy[heading_];

  wallTop_ = eyes::MeasureWallTop(screen, wallTop_);
  gateOpen_ = eyes::GateOpen(screen);
  applePresent_ = false;
  bonusPresent_ = false;
  for (int y = 25; y <= 400; ++y) {
    for (int x = 50; x <= 550; ++x) {
      const int colour = screen.Pixel(x, y);
      applePresent_ = applePresent_ || colour == colour::LightGreen;
      bonusPresent_ = bonusPresent_ || colour == colour::DarkGrey;
    }
  }
  nextProbeColour_ = eyes::PixelAt(screen, headX_, headY_);
}

std::string AutopilotBackend::KeyFor(int heading) {
  if (heading <= 0 || heading == heading_) return {};
  heading_ = heading;
  return eyes::ArrowKey(heading);
}

int AutopilotBackend::FrozenUntil() const {
  if (!holdWall_) return slowdownEnd_;
  const bool running = runTick_ < slowdownEnd_;
  const int pending = std::max(0, slowdownsLeftNow_ - (running ? 1 : 0));
  return (running ? slowdownEnd_ : runTick_) + pending * SlowdownLength(level_);
}

int AutopilotBackend::SteerToDeath(const ScreenState& screen) {
  auto blocked = [&](int x, int y, int depth) {
    return screen.Pixel(x, y) != colour::LightBlue && Blocked(screen, x, y, depth, true, false);
  };
  auto path = planner_.Search({headX_, headY_, heading_}, blocked,
                              [&](const Step& step, int) { return screen.Pixel(step.x, step.y) == colour::LightBlue; });
  return path && !path->empty() ? path->front().heading : heading_;
}

std::string AutopilotBackend::Decide(const ScreenState& screen, const eyes::StatusLine& status) {
  if (steeringOff_) return {};
  // The status line shows the count from before this tick's charge.
  slowdownsLeftNow_ = status.slowdownsLeft - (runTick_ == slowdownEnd_ ? 1 : 0);
  stuckTicks_ = !applePresent_ && !gateOpen_ ? stuckTicks_ + 1 : 0;
  int heading = 0;
  if (OnLastLevel()) {
    const int wanted = WantedApples(status);
    if (options_.finale == Finale::Escape) {
      if (escape_ != EscapeStage::Apples || gateOpen_) return Escape(screen);
    } else if (applesEaten_ >= wanted && (!options_.bonus || bonusEaten_)) {
      switch (options_.finale) {
        case Finale::Stop: Close();
        case Finale::Quit: quitAsked_ = true; return keys::kEsc;
        case Finale::Pause: pauseAsked_ = true; return "p";
        case Finale::Die:
        case Finale::Escape: steeringOff_ = true; return {};
      }
    }
    // An apple buried by the wall is never replaced on this attempt: better the next attempt at once.
    if (stuckTicks_ > 3 && applesEaten_ < wanted) return KeyFor(SteerToDeath(screen));
    // Apples eaten whole here, so that the last level counts them one by one.
    const bool apples = applesEaten_ < wanted;
    heading = Steer(screen, {apples, options_.bonus && !bonusEaten_, false, apples, false, false});
  } else {
    if (level_ >= 6) holdWall_ = true;
    if (stuckTicks_ > 3) return KeyFor(SteerToDeath(screen));
    heading =
        Steer(screen, {!gateOpen_, !gateOpen_ && !bonusEaten_, gateOpen_, true, false, options_.split && !gateOpen_});
  }
  if (holdWall_ && runTick_ >= slowdownEnd_ && slowdownsLeftNow_ > 0) {
    // A slowdown costs the tick's key: a turn due now comes a tick late, unless going on is deadly.
    const int x = headX_ + kDx[heading_], y = headY_ + kDy[heading_];
    if (heading == heading_ || (OnScreen(x, y) && !Blocked(screen, x, y, 1, true, gateOpen_))) {
      if (heading != heading_) plan_.clear();
      slowdownEnd_ = runTick_ + SlowdownLength(level_);
      return "h";
    }
  }
  return KeyFor(heading);
}

std::string AutopilotBackend::Escape(const ScreenState& screen) {
  switch (escape_) {
    case EscapeStage::Apples:
      escape_ = EscapeStage::Approach;
      plan_.clear();
      [[fallthrough]];
    case EscapeStage::Approach:
      if (headX_ == kChannelColumn && heading_ == kDown && headY_ <= 395) {
        escape_ = EscapeStage::Descend;
        return {};
      }
      return KeyFor(Steer(screen, {false, false, false, true, true, false}));
    case EscapeStage::Descend:
      if (headY_ < kTurnRow) return {};
      // The strip of a left turn lies beside the last 21 pixels: all of them must be in this column.
      for (const BodyPixel& pixel : body_) {
        if (pixel.x != kChannelColumn) Fail("the worm is not straight in the channel");
      }
      escape_ = EscapeStage::Sideways;
      return KeyFor(kLeft);
    case EscapeStage::Sideways:
      if (headX_ > kSidewaysColumn) return {};
      escape_ = EscapeStage::Climb;
      return KeyFor(kUp);
    case EscapeStage::Climb:
      if (headY_ > kOutRow) return {};
      escape_ = EscapeStage::Out;
      return KeyFor(kRight);
    case EscapeStage::Out:
      if (headX_ < kScreenWidth) return {};
      if (++offscreenTicks_ >= options_.offscreenTicks) Close();
      return {};
  }
  return {};
}

int AutopilotBackend::PredictedWallTop(int depth) const {
  const int interval = 11 - level_;
  if (interval <= 0) return wallTop_;
  const int probeTick = runTick_ + 1 + depth;
  const int moving = std::max(0, probeTick - std::max(runTick_, FrozenUntil()));
  return wallTop_ + (moving + interval - 1) / interval + 1;
}

bool AutopilotBackend::Blocked(const ScreenState& screen, int x, int y, int depth, bool applesPassable,
                               bool exitWanted) const {
  switch (screen.Pixel(x, y)) {
    case colour::LightBlue:
    case colour::Green: return true;
    case colour::Brown: {
      // The worm's own pixel is free once the tail erase has taken it; anything else brown is the worm too.
      const int tick = plotTick_[static_cast<std::size_t>(Pixel(x, y))];
      return tick < 0 || runTick_ + 1 + depth <= tick + kTailDelay;
    }
    case colour::LightGrey: return !exitWanted;
    case colour::LightGreen:
      if (!applesPassable) return true;
      break;
    default: break;
  }
  return y <= PredictedWallTop(depth);
}

AutopilotBackend::Outcome AutopilotBackend::Simulate(const ScreenState& screen, const std::vector<Step>& plan,
                                                     int appleX, int appleY) {
  Pixels& pixels = *simulated_;
  pixels = screen.pixels;
  // Where the head was plotted on each tick: the run's last 20 ticks, then the plan's.
  std::vector<Step> trail;
  const int firstTick = runTick_ - kTailDelay + 1;
  trail.resize(static_cast<std::size_t>(kTailDelay), Step{-1, -1, 0});
  for (const BodyPixel& pixel : body_) {
    if (pixel.tick >= firstTick) trail[static_cast<std::size_t>(pixel.tick - firstTick)] = {pixel.x, pixel.y, 0};
  }
  std::vector<Step> moves;
  moves.push_back({headX_, headY_, heading_});
  moves.insert(moves.end(), plan.begin(), plan.end());

  Outcome outcome;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const Step& at = moves[i];
    if (!OnScreen(at.x, at.y)) return outcome;
    const int colour = pixels[static_cast<std::size_t>(Pixel(at.x, at.y))];
    if (colour == colour::LightBlue || colour == colour::Brown || colour == colour::Green) {
      outcome.survives = false;
      return outcome;
    }
    if (colour == colour::LightGrey) return outcome;
    if (colour == colour::LightGreen) {
      ++outcome.applesEaten;
      // A new apple would be out by the next bite and be the one erased; this one's ring is black by then.
      RasterCircle(pixels, appleX, appleY, kAppleRadius, 0);
      RasterFill(pixels, appleX, appleY, 0, fillStack_);
    }
    pixels[static_cast<std::size_t>(Pixel(at.x, at.y))] = colour::Brown;
    trail.push_back(at);
    if (i + 1 == moves.size()) break;
    const Step& tail = trail[trail.size() - 1 - kTailDelay];
    // The first ticks of a run take their tails from the run before, which the autopilot does not know.
    if (tail.x < 0) continue;
    RasterLine(pixels, tail.x, tail.y, tail.x, tail.y, 0);
    std::array<int, 4> line{};
    if (StripOf(at.heading, moves[i + 1].heading, tail.x, tail.y, line)) {
      RasterLine(pixels, line[0], line[1], line[2], line[3], 0);
    }
  }
  return outcome;
}

std::optional<std::vector<Step>> AutopilotBackend::PlanSplit(const ScreenState& screen) {
  // Only a whole apple: its green disc exactly 13 pixels across each way.
  int left = kScreenWidth, right = -1, top = kScreenHeight, bottom = -1;
  for (int y = 25; y <= 400; ++y) {
    for (int x = 50; x <= 550; ++x) {
      if (screen.Pixel(x, y) != colour::LightGreen) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right - left != 2 * kAppleRadius || bottom - top != 2 * kAppleRadius) return std::nullopt;
  const int appleX = left + kAppleRadius;
  const int appleY = top + kAppleRadius;

  std::optional<std::vector<Step>> best;
  for (const SplitWay& way : kSplitWays) {
    std::vector<Step> moves;
    Step at{appleX + way.entryX, appleY + way.entryY, 0};
    auto run = [&](int heading, int count) {
      for (int i = 0; i < count; ++i) {
        at = {at.x + kDx[heading], at.y + kDy[heading], heading};
        moves.push_back(at);
      }
    };
    const Step entry = at;
    run(way.first, way.firstCount);
    run(way.second, 12);
    run(way.cross, 16);
    const bool onScreen = std::all_of(moves.begin(), moves.end(), [](const Step& s) {
      return s.x > 0 && s.x < kScreenWidth - 1 && s.y > 0 && s.y < kScreenHeight - 1;
    });
    if (!onScreen || !OnScreen(entry.x, entry.y)) continue;

    // To the corner of the cut without touching the apple.
    auto blockedOnTheWay = [&](int x, int y, int depth) { return Blocked(screen, x, y, depth, false, false); };
    auto atEntry = [&](const Step& s, int) {
      return s.x == entry.x && s.y == entry.y && s.heading != Reverse(way.first);
    };
    auto path = planner_.Search({headX_, headY_, heading_}, blockedOnTheWay, atEntry);
    if (!path) continue;
    const std::size_t approach = path->size();
    path->insert(path->end(), moves.begin(), moves.end());
    bool clear = true;
    for (std::size_t i = approach; i < path->size() && clear; ++i) {
      clear = !Blocked(screen, (*path)[i].x, (*path)[i].y, static_cast<int>(i) + 1, true, false);
    }
    if (!clear) continue;
    const Outcome outcome = Simulate(screen, *path, appleX, appleY);
    if (!outcome.survives || outcome.applesEaten < 8) continue;
    if (!best || path->size() < best->size()) best = std::move(path);
  }
  return best;
}

int AutopilotBackend::Survive(const ScreenState& screen, bool applesPassable) {
  int best = 0;
  std::size_t bestReach = 0;
  for (int heading = 1; heading <= 4; ++heading) {
    if (heading == Reverse(heading_)) continue;
    const int x = headX_ + kDx[heading];
    const int y = headY_ + kDy[heading];
    if (!OnScreen(x, y) || Blocked(screen, x, y, 1, applesPassable, false)) continue;
    const std::size_t reach =
        1 + planner_.Reach(
                {x, y, heading},
                [&](int bx, int by, int depth) { return Blocked(screen, bx, by, depth + 1, applesPassable, false); },
                20'000);
    if (reach > bestReach) {
      bestReach = reach;
      best = heading;
    }
  }
  return best == 0 ? heading_ : best;
}

int AutopilotBackend::Steer(const ScreenState& screen, const Wants& wants) {
  const Step here{headX_, headY_, heading_};
  const bool hasTargets =
      wants.approach || (wants.apples && applePresent_) || (wants.bonus && bonusPresent_) || wants.exit;
  const std::uint32_t signature = (wants.apples ? 1u : 0u) | (wants.bonus ? 2u : 0u) | (wants.exit ? 4u : 0u) |
                                  (wants.approach ? 8u : 0u) | (applePresent_ ? 16u : 0u) | (bonusPresent_ ? 32u : 0u) |
                                  (gateOpen_ ? 64u : 0u);

  auto blocked = [&](int x, int y, int depth) {
    return Blocked(screen, x, y, depth, wants.applesPassable, wants.exit);
  };
  auto isTarget = [&](const Step& step) {
    if (wants.approach) {
      if (step.x != kChannelColumn || step.heading != kDown || step.y < 300 || step.y > 395) return false;
      for (int y = step.y + 1; y <= kTurnRow + 1; ++y) {
        if (screen.Pixel(kChannelColumn, y) != colour::Black) return false;
      }
      return true;
    }
    const int colour = screen.Pixel(step.x, step.y);
    return (wants.apples && colour == colour::LightGreen) || (wants.bonus && colour == colour::DarkGrey) ||
           (wants.exit && colour == colour::LightGrey);
  };
  // With nothing to steer for, the worm runs to and fro beside the obstacles near the wall, where an apple is
  // soonest buried.
  const int wanderX = waypoint_ == 0 ? 70 : 540;
  const int wanderY = std::min(392, PredictedWallTop(40) + 30);
  auto atWaypoint = [&](const Step& step) { return step.x == wanderX && std::abs(step.y - wanderY) <= 2; };

  bool holds = !plan_.empty() && planNext_ > 0 && planNext_ <= plan_.size() && plan_[planNext_ - 1] == here;
  // A cut apple's plan is kept to its end, whatever it eats on the way; other plans follow what shows.
  if (holds && planAim_ != Aim::Split) holds = signature == planSignature_;
  if (holds && planNext_ == plan_.size()) {
    if (planAim_ == Aim::Waypoint) waypoint_ ^= 1;
    holds = false;
  }
  // A wander is given up now and then to look again for a target that was out of reach.
  if (holds && planAim_ == Aim::Waypoint && hasTargets && runTick_ % 10 == 0) holds = false;
  if (holds) {
    for (std::size_t m = planNext_; m < plan_.size() && holds; ++m) {
      holds = !Blocked(screen, plan_[m].x, plan_[m].y, static_cast<int>(m - planNext_) + 1,
                       wants.applesPassable || planAim_ == Aim::Split, wants.exit);
    }
    if (holds && planAim_ == Aim::Target) holds = isTarget(plan_.back());
  }

  if (!holds) {
    std::optional<std::vector<Step>> path;
    Aim aim = Aim::Target;
    auto sound = [&](const std::optional<std::vector<Step>>& p) {
      return p && !p->empty() && Simulate(screen, *p, 0, 0).survives;
    };
    if (wants.split && applePresent_) {
      path = PlanSplit(screen);
      aim = Aim::Split;
    }
    if (!path && hasTargets) {
      aim = Aim::Target;
      path = planner_.Search(here, blocked, [&](const Step& step, int) { return isTarget(step); });
      if (!path && !holdWall_ && slowdownsLeftNow_ > 0) {
        // Within reach if the wall is held from now on?
        holdWall_ = true;
        path = planner_.Search(here, blocked, [&](const Step& step, int) { return isTarget(step); });
        if (!path) holdWall_ = false;
      }
      if (!sound(path)) path.reset();
    }
    if (!path) {
      aim = Aim::Waypoint;
      path = planner_.Search(here, blocked, [&](const Step& step, int) { return atWaypoint(step); });
      if (!sound(path)) path.reset();
    }
    if (!path) {
      plan_.clear();
      planNext_ = 0;
      return Survive(screen, wants.applesPassable);
    }
    plan_ = std::move(*path);
    planNext_ = 0;
    planAim_ = aim;
    planSignature_ = signature;
  }
  return plan_[planNext_++].heading;
}

}  // namespace vk::autopilot
