// Drawing on the 640x480 palette screen: lines, circle outlines, flood fills, all clipped to the screen.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ScreenState.h"

namespace vk {

using Pixels = decltype(ScreenState::pixels);

void RasterLine(Pixels& pixels, long x1, long y1, long x2, long y2, std::uint8_t colour);
void RasterCircle(Pixels& pixels, long x, long y, long radius, std::uint8_t colour);
// Colours every pixel joined to the seed through edge-sharing pixels not of `colour`. `stack` is scratch
// space kept by the caller so that a fill allocates nothing once warm.
void RasterFill(Pixels& pixels, long x, long y, std::uint8_t colour, std::vector<std::pair<int, int>>& stack);

inline bool OnScreen(long x, long y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

}  // namespace vk
