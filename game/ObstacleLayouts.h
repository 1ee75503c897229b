// The ten obstacle layouts, each a list of light-blue discs, and their drawing.
#pragma once

#include <span>

#include "platform/Machine.h"

namespace vk {

struct ObstacleCircle {
  int x;
  int y;
  int radius;
};

inline constexpr int kObstacleLayouts = 10;

// The discs of layout `number` (1 to 10) in drawing order; empty for any other number.
std::span<const ObstacleCircle> ObstacleLayout(int number);

// Each disc as an outline filled from its centre before the next one is drawn.
void DrawObstacles(Machine& machine, int number);

}  // namespace vk
