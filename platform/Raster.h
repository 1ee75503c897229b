// Drawing on the 640x480 palette screen: lines, circle outlines, flood fills, all clipped to the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ScreenState.h"

namespace vk {

using Pixels = decltype(ScreenState::pixels);

// A rectangle of screen pixels, its bounds included; empty when left > right or top > bottom.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;

  bool Empty() const { return left > right || top > bottom; }
  bool operator==(const PixelBox&) const = default;
  bool Meets(const PixelBox& other) const {
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
  }
  bool Holds(const PixelBox& other) const {
    return left <= other.left && other.right <= right && top <= other.top && other.bottom <= bottom;
  }
};

// The part on the screen of the box with these corners: for a straight line, exactly the pixels it draws.
inline PixelBox BoxOnScreen(long x1, long y1, long x2, long y2) {
  // Coordinates are held within ten million, so the box fits in int.
  const long left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
  const long top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
  return {static_cast<int>(left < 0 ? 0 : left), static_cast<int>(top < 0 ? 0 : top),
          static_cast<int>(right > kScreenWidth - 1 ? kScreenWidth - 1 : right),
          static_cast<int>(bottom > kScreenHeight - 1 ? kScreenHeight - 1 : bottom)};
}

void RasterLine(Pixels& pixels, long x1, long y1, long x2, long y2, std::uint8_t colour);
void RasterCircle(Pixels& pixels, long x, long y, long radius, std::uint8_t colour);
// Calls point(dx, dy) for each pixel of the outline of `radius` around a centre, as offsets from it (some more
// than once): the outline that RasterCircle draws.
template <typename Point>
void ForEachCirclePoint(long radius, Point point) {
  long a = 0, b = radius, d = 1 - radius;
  for (;;) {
    point(a, b);
    point(-a, b);
    point(a, -b);
    point(-a, -b);
    point(b, a);
    point(-b, a);
    point(b, -a);
    point(-b, -a);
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
// A span of row y that a fill has coloured, found beside the span [parentLeft, parentRight] of row y - dy
// (none when parentLeft > parentRight): the rows beside it are still to be looked at.
struct FilledSpan {
  int y, left, right, dy, parentLeft, parentRight;
};
using FillStack = std::vector<FilledSpan>;
// Colours every pixel joined to the seed through edge-sharing pixels not of `colour`, and returns the box of
// those pixels. `stack` is scratch space kept by the caller so that a fill allocates nothing once warm.
PixelBox RasterFill(Pixels& pixels, long x, long y, std::uint8_t colour, FillStack& stack);

inline bool OnScreen(long x, long y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

}  // namespace vk
