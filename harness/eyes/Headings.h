// The worm's headings as the game numbers them, the pixel step of each and the arrow key that asks for it.
#pragma once

#include <string>

#include "platform/Keyboard.h"

namespace vk::eyes {

// 1 up, 2 right, 3 down, 4 left; index 0 is unused.
inline constexpr int kUp = 1;
inline constexpr int kRight = 2;
inline constexpr int kDown = 3;
inline constexpr int kLeft = 4;
inline constexpr int kDx[5] = {0, 0, 1, 0, -1};
inline constexpr int kDy[5] = {0, -1, 0, 1, 0};

inline constexpr int Reverse(int heading) {
  return (heading + 1) % 4 + 1;
}

// The arrow for a heading; no key for 0.
inline const std::string& ArrowKey(int heading) {
  static const std::string kNone;
  static const std::string* const kArrows[5] = {&kNone, &keys::kUp, &keys::kRight, &keys::kDown, &keys::kLeft};
  return *kArrows[heading];
}

}  // namespace vk::eyes
