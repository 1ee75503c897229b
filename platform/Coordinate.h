// How the machine takes a single-precision coordinate to a whole pixel position.
#pragma once

#include <cmath>

namespace vk {

// To the nearest whole number, halves to even; far-off values are held where they cannot overflow the drawing
// arithmetic (they are off the screen either way). Inline and free of library calls, so that the compiler
// reads the worm's pixel once where the game asks for it several times in a row.
inline long Coordinate(float value) {
  if (!(std::fabs(value) < 1e7f)) return value < 0 ? -10'000'000L : 10'000'000L;
  // Toward zero first; the game passes whole numbers, which need no more.
  const auto whole = static_cast<long>(value);
  if (static_cast<float>(whole) == value) return whole;
  // Exact: below 2^23 a float's fraction fits in it, and from there on every float is whole.
  const float fraction = std::fabs(value - static_cast<float>(whole));
  if (fraction < 0.5f || (fraction == 0.5f && whole % 2 == 0)) return whole;
  return value < 0 ? whole - 1 : whole + 1;
}

}  // namespace vk
