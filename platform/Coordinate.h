// How the machine takes a single-precision coordinate to a whole pixel position.
#pragma once

#include <cmath>

namespace vk {

// To the nearest whole number, halves to even; far-off values are held where they cannot overflow the drawing
// arithmetic (they are off the screen either way). Inline: the worm's path is read and drawn on every tick.
inline long Coordinate(float value) {
  if (!(std::fabs(value) < 1e7f)) return value < 0 ? -10'000'000L : 10'000'000L;
  // The game passes whole numbers, which need no rounding.
  const auto whole = static_cast<long>(value);
  if (static_cast<float>(whole) == value) return whole;
  return std::lrint(value);
}

}  // namespace vk
