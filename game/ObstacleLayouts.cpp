// The ten obstacle layouts as tables of discs, and how a layout is drawn.
#include "game/ObstacleLayouts.h"

#include <array>

namespace vk {
namespace {

// The same 9 as colour::LightBlue, so ProbeHead returns Died on these discs as on the inner walls,
// and PlaceApple and PlaceBonus pick again when a centre lands on one.
constexpr int kObstacleColour = 9;

constexpr std::array<ObstacleCircle, 5> kLayout1{{
    {150, 150, 25},
    {320, 280, 15},
    {450, 210, 19},
    {211, 340, 9},
    {205, 275, 16},
}};
constexpr std::array<ObstacleCircle, 5> kLayout2{{
    {150, 150, 26},
    {330, 280, 18},
    {455, 260, 9},
    {211, 340, 9},
    {203, 279, 16},
}};
constexpr std::array<ObstacleCircle, 6> kLayout3{{
    {155, 160, 25},
    {420, 280, 15},
    {450, 210, 19},
    {211, 340, 20},
    {205, 276, 16},
    {475, 276, 16},
}};
constexpr std::array<ObstacleCircle, 7> kLayout4{{
    {255, 161, 21},
    {420, 280, 14},
    {450, 210, 19},
    {201, 334, 8},
    {365, 256, 12},
    {474, 276, 16},
    {174, 200, 16},
}};
// The disc at (315, 257) with radius 13 tops out at y 244, four rows below the head's start at
// (320, 240).
constexpr std::array<ObstacleCircle, 8> kLayout5{{
    {355, 161, 15},
    {420, 280, 14},
    {456, 216, 18},
    {211, 364, 17},
    {315, 257, 13},
    {474, 286, 14},
    {174, 200, 16},
    {114, 355, 16},
}};
constexpr std::array<ObstacleCircle, 9> kLayout6{{
    {355, 151, 15},
    {120, 280, 14},
    {156, 219, 18},
    {311, 369, 12},
    {215, 257, 26},
    {474, 294, 14},
    {234, 171, 21},
    {214, 351, 15},
    {324, 211, 15},
}};
// The disc at (386, 219) with radius 18 reaches down to y 237, three rows above the head's opening
// path to the right along y 240; a radius of 21 would touch it.
constexpr std::array<ObstacleCircle, 9> kLayout7{{
    {155, 151, 13},
    {444, 150, 14},
    {386, 219, 18},
    {519, 369, 12},
    {115, 257, 26},
    {274, 294, 14},
    {234, 171, 21},
    {314, 351, 15},
    {324, 211, 15},
}};
constexpr std::array<ObstacleCircle, 9> kLayout8{{
    {155, 151, 11},
    {444, 150, 13},
    {386, 219, 15},
    {519, 369, 12},
    {115, 357, 21},
    {274, 294, 21},
    {234, 171, 22},
    {314, 351, 14},
    {324, 211, 16},
}};
constexpr std::array<ObstacleCircle, 10> kLayout9{{
    {155, 151, 15},
    {444, 150, 14},
    {386, 219, 16},
    {519, 369, 14},
    {115, 357, 21},
    {274, 294, 15},
    {234, 171, 14},
    {314, 351, 14},
    {324, 211, 16},
    {124, 283, 16},
}};
constexpr std::array<ObstacleCircle, 10> kLayout10{{
    {155, 151, 27},
    {444, 150, 26},
    {386, 219, 16},
    {519, 369, 16},
    {115, 357, 21},
    {274, 294, 15},
    {234, 171, 23},
    {314, 351, 15},
    {324, 211, 24},
    {124, 283, 21},
}};

// Layout n sits at index n - 1. Another table needs an entry here, a higher kObstacleLayouts and a
// later wrap in AdvanceToNextLevel, which turns layout 11 back into 1.
constexpr std::array<std::span<const ObstacleCircle>, kObstacleLayouts> kLayouts{{
    kLayout1,
    kLayout2,
    kLayout3,
    kLayout4,
    kLayout5,
    kLayout6,
    kLayout7,
    kLayout8,
    kLayout9,
    kLayout10,
}};

}  // namespace

std::span<const ObstacleCircle> ObstacleLayout(int number) {
  // Tested before the cast below: 0 would give -1 and, as unsigned, an index far past the ten
  // entries.
  if (number < 1 || number > kObstacleLayouts) return {};
  return kLayouts[static_cast<unsigned>(number - 1)];
}

void DrawObstacles(Machine& machine, int number) {
  for (const ObstacleCircle& circle : ObstacleLayout(number)) {
    machine.DrawCircle(static_cast<float>(circle.x), static_cast<float>(circle.y), static_cast<float>(circle.radius),
                       kObstacleColour);
    // Comes after the outline, which bounds the fill, and shares its colour so that the whole disc
    // reads as one obstacle.
    machine.FloodFill(static_cast<float>(circle.x), static_cast<float>(circle.y), kObstacleColour);
  }
}

}  // namespace vk
