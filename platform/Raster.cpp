// Drawing on the 640x480 palette screen: lines, circle outlines, flood fills, all clipped to the screen.
#include "platform/Raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk {
namespace {

void Plot(Pixels& pixels, long x, long y, std::uint8_t colour) {
  if (OnScreen(x, y)) pixels[y * kScreenWidth + x] = colour;
}

}  // namespace

void RasterLine(Pixels& pixels, long x1, long y1, long x2, long y2, std::uint8_t colour) {
  if (y1 == y2) {
    // The arena and walls are all straight lines: clip the span first, so a line far off the screen costs nothing.
    if (y1 < 0 || y1 >= kScreenHeight) return;
    const long left = std::max(std::min(x1, x2), 0L);
    const long right = std::min(std::max(x1, x2), static_cast<long>(kScreenWidth - 1));
    if (left <= right) std::memset(&pixels[y1 * kScreenWidth + left], colour, right - left + 1);
    return;
  }
  if (x1 == x2) {
    if (x1 < 0 || x1 >= kScreenWidth) return;
    const long top = std::max(std::min(y1, y2), 0L);
    const long bottom = std::min(std::max(y1, y2), static_cast<long>(kScreenHeight - 1));
    for (long y = top; y <= bottom; ++y) pixels[y * kScreenWidth + x1] = colour;
    return;
  }
  // Sloped lines (the game draws none): Bresenham, pixel by pixel.
  const long dx = std::labs(x2 - x1), dy = -std::labs(y2 - y1);
  const long sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  long error = dx + dy;
  for (;;) {
    Plot(pixels, x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    const long twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void RasterCircle(Pixels& pixels, long x, long y, long radius, std::uint8_t colour) {
  long a = 0, b = radius, d = 1 - radius;
  for (;;) {
    Plot(pixels, x + a, y + b, colour);
    Plot(pixels, x - a, y + b, colour);
    Plot(pixels, x + a, y - b, colour);
    Plot(pixels, x - a, y - b, colour);
    Plot(pixels, x + b, y + a, colour);
    Plot(pixels, x - b, y + a, colour);
    Plot(pixels, x + b, y - a, colour);
    Plot(pixels, x - b, y - a, colour);
    if (a >= b) break;
    if (d >= 0) {
      d += 2 * (a - b) + 5;
      --b;
    } else {
      d += 2 * a + 3;
    }
    ++a;
  }
}

PixelBox RasterFill(Pixels& pixels, long seedX, long seedY, std::uint8_t colour,
                    std::vector<std::pair<int, int>>& stack) {
  PixelBox filled{kScreenWidth, kScreenHeight, -1, -1};
  if (!OnScreen(seedX, seedY)) return filled;
  stack.clear();
  stack.emplace_back(static_cast<int>(seedX), static_cast<int>(seedY));
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    std::uint8_t* const row = &pixels[static_cast<std::size_t>(y) * kScreenWidth];
    if (row[x] == colour) continue;
    int left = x, right = x;
    while (left > 0 && row[left - 1] != colour) --left;
    while (right < kScreenWidth - 1 && row[right + 1] != colour) ++right;
    std::memset(row + left, colour, static_cast<std::size_t>(right - left + 1));
    filled = {std::min(filled.left, left), std::min(filled.top, y), std::max(filled.right, right),
              std::max(filled.bottom, y)};
    for (const int next : {y - 1, y + 1}) {
      if (next < 0 || next >= kScreenHeight) continue;
      // One seed for each run of unfilled pixels that touches the span from above or below.
      const std::uint8_t* const beside = &pixels[static_cast<std::size_t>(next) * kScreenWidth];
      for (int i = left; i <= right; ++i) {
        if (beside[i] == colour) continue;
        stack.emplace_back(i, next);
        while (i < right && beside[i + 1] != colour) ++i;
      }
    }
  }
  return filled;
}

}  // namespace vk
