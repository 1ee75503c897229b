// Shortest worm paths over (column, row, heading): one pixel a tick, at most a quarter turn between ticks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "harness/eyes/Headings.h"
#include "platform/ScreenState.h"

namespace vk::autopilot {

using eyes::kDown;
using eyes::kDx;
using eyes::kDy;
using eyes::kLeft;
using eyes::kRight;
using eyes::kUp;
using eyes::Reverse;

// One move of the worm: the pixel the head reaches and the heading it reached it with.
struct Step {
  int x = 0;
  int y = 0;
  int heading = 0;
  bool operator==(const Step&) const = default;
};

class Planner {
 public:
  Planner() : stamp_(kStates, 0), parent_(kStates, -1), depth_(kStates, 0), turns_(kStates, 0) {}

  // The steps from `start` (where the head is and the heading that brought it there) to the first step that
  // goal(step, depth) accepts, never onto a pixel that blocked(x, y, depth) rejects; the first step has depth 1.
  // Nothing when no goal is reachable within `maxStates` states.
  template <typename Blocked, typename Goal>
  std::optional<std::vector<Step>> Search(const Step& start, Blocked blocked, Goal goal,
                                          std::size_t maxStates = kStates) {
    const int found = Run(start, blocked, goal, maxStates);
    if (found < 0) return std::nullopt;
    std::vector<Step> path;
    for (int state = found; state != StartIndex(); state = parent_[static_cast<std::size_t>(state)]) {
      path.push_back(StateStep(state));
    }
    return std::vector<Step>(path.rbegin(), path.rend());
  }

  // How many states can be reached from `start`, counting up to `maxStates`.
  template <typename Blocked>
  std::size_t Reach(const Step& start, Blocked blocked, std::size_t maxStates) {
    Run(
        start, blocked, [](const Step&, int) { return false; }, maxStates);
    return visited_;
  }

 private:
  static constexpr std::size_t kStates = std::size_t{kScreenWidth} * kScreenHeight * 4;

  static int Index(int x, int y, int heading) { return ((y * kScreenWidth) + x) * 4 + (heading - 1); }
  static Step StateStep(int state) { return {state / 4 % kScreenWidth, state / 4 / kScreenWidth, state % 4 + 1}; }
  int StartIndex() const { return startIndex_; }

  template <typename Blocked, typename Goal>
  int Run(const Step& start, Blocked& blocked, const Goal& goal, std::size_t maxStates) {
    // A fresh stamp per search spares clearing 1.2 million entries each time.
    if (++generation_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0);
      generation_ = 1;
    }
    visited_ = 0;
    queue_.clear();
    const bool startOnScreen = start.x >= 0 && start.x < kScreenWidth && start.y >= 0 && start.y < kScreenHeight;
    if (!startOnScreen) return -1;
    startIndex_ = Index(start.x, start.y, start.heading);
    Mark(startIndex_, -1, 0, 0);
    queue_.push_back(startIndex_);
    int found = -1;
    for (std::size_t head = 0; head < queue_.size(); ++head) {
      const int state = queue_[head];
      const int depth = depth_[static_cast<std::size_t>(state)];
      // Once a goal is found, the rest of its parents' layer may still reach it with fewer turns.
      if (found >= 0 && depth >= depth_[static_cast<std::size_t>(found)]) break;
      const Step from = StateStep(state);
      for (int heading = 1; heading <= 4; ++heading) {
        if (heading == Reverse(from.heading)) continue;
        const Step to{from.x + kDx[heading], from.y + kDy[heading], heading};
        if (to.x < 0 || to.x >= kScreenWidth || to.y < 0 || to.y >= kScreenHeight) continue;
        const int next = Index(to.x, to.y, heading);
        const int turns = turns_[static_cast<std::size_t>(state)] + (heading != from.heading ? 1 : 0);
        if (stamp_[static_cast<std::size_t>(next)] == generation_) {
          // Of the shortest ways to a state, keep the one with the fewest turns: fewer keys, fewer strips.
          if (depth_[static_cast<std::size_t>(next)] == depth + 1 && turns < turns_[static_cast<std::size_t>(next)]) {
            Mark(next, state, depth + 1, turns);
          }
          continue;
        }
        // Not marked when blocked: a body pixel that is in the way now may be free on a longer way there.
        if (blocked(to.x, to.y, depth + 1)) continue;
        Mark(next, state, depth + 1, turns);
        if (goal(to, depth + 1)) {
          if (found < 0 || turns < turns_[static_cast<std::size_t>(found)]) found = next;
          continue;
        }
        if (found >= 0) continue;
        if (++visited_ >= maxStates) return -1;
        queue_.push_back(next);
      }
    }
    return found;
  }

  void Mark(int state, int parent, int depth, int turns) {
    const auto index = static_cast<std::size_t>(state);
    stamp_[index] = generation_;
    parent_[index] = parent;
    depth_[index] = depth;
    turns_[index] = turns;
  }

  std::vector<std::uint32_t> stamp_;
  std::vector<std::int32_t> parent_;
  std::vector<std::int32_t> depth_;
  std::vector<std::int32_t> turns_;
  std::vector<int> queue_;
  std::uint32_t generation_ = 0;
  int startIndex_ = 0;
  std::size_t visited_ = 0;
};

}  // namespace vk::autopilot
