// The palette numbers the game draws with; what each means under the worm's head is ProbeHead's business.
#pragma once

namespace vk::colour {

inline constexpr int Black = 0;
inline constexpr int Blue = 1;
inline constexpr int Green = 2;
inline constexpr int Brown = 6;
inline constexpr int LightGrey = 7;
inline constexpr int DarkGrey = 8;
inline constexpr int LightBlue = 9;
inline constexpr int LightGreen = 10;

}  // namespace vk::colour
