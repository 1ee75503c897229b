// The fill that follows a circle drawn in the fill's colour, seeded at its centre.
#include "platform/DiscFill.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/PixelWords.h"

namespace vk {

void DiscFills::WorkOut(Inside& inside, long radius) {
  // The outline on a square one pixel wider each way, filled pixel by pixel from the centre: should the fill
  // reach the square's edge, the outline would not hold it, and such a radius is filled the long way.
  const int side = static_cast<int>(2 * radius + 3), middle = static_cast<int>(radius + 1);
  enum : std::uint8_t { kOpen, kOutline, kTaken };
  std::vector<std::uint8_t> square(static_cast<std::size_t>(side * side), kOpen);
  const auto at = [&](int dx, int dy) -> std::uint8_t& {
    return square[static_cast<std::size_t>((middle + dy) * side + middle + dx)];
  };
  ForEachCirclePoint(radius, [&](long dx, long dy) { at(static_cast<int>(dx), static_cast<int>(dy)) = kOutline; });
  inside = {radius, true, {}, {}};
  std::vector<std::pair<int, int>> next;
  if (at(0, 0) == kOpen) {
    at(0, 0) = kTaken;
    next.emplace_back(0, 0);
  }
  while (!next.empty()) {
    const auto [dx, dy] = next.back();
    next.pop_back();
    if (std::max(std::abs(dx), std::abs(dy)) > radius) {
      inside.closed = false;
      return;
    }
    for (const auto& [nx, ny] : {std::pair{dx - 1, dy}, {dx + 1, dy}, {dx, dy - 1}, {dx, dy + 1}}) {
      if (at(nx, ny) != kOpen) continue;
      at(nx, ny) = kTaken;
      next.emplace_back(nx, ny);
    }
  }
  for (int dy = -middle; dy <= middle; ++dy) {
    for (int dx = -middle; dx <= middle; ++dx) {
      if (at(dx, dy) != kTaken) continue;
      const int left = dx;
      while (at(dx + 1, dy) == kTaken) ++dx;
      const int length = dx - left + 1;
      inside.runs.push_back({dy * kScreenWidth + left, length, length < 8 ? ~std::uint64_t{0} >> 8 * (8 - length) : 0});
      const PixelBox& box = inside.box;
      inside.box = box.Empty() ? PixelBox{left, dy, dx, dy}
                               : PixelBox{std::min(box.left, left), std::min(box.top, dy), std::max(box.right, dx),
                                          std::max(box.bottom, dy)};
    }
  }
}

bool DiscFills::Fill(Pixels& pixels, int x, int y, long radius, std::uint8_t colour, PixelBox& box) {
  if (radius < 0 || radius > kLargestRadius) return false;
  if (x - radius < 0 || x + radius >= kScreenWidth || y - radius < 0 || y + radius >= kScreenHeight) return false;
  Inside& inside = insides_[static_cast<std::size_t>(radius)];
  if (inside.radius != radius) WorkOut(inside, radius);
  if (!inside.closed) return false;
  const std::uint64_t pattern = kEveryByte * colour;
  // Words are read and written from a run's first pixel and up to its last; a short run's word may reach past
  // the row's end into the next, read and written back as it stands. The inside lies above the outline's bottom
  // row, so that next row is on the screen.
  std::uint8_t* const centre = &pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
  // A pixel of the colour inside would stop the fill short: then it is left to the long way.
  for (const Run& run : inside.runs) {
    const std::uint8_t* const first = centre + run.offset;
    if (run.length < 8) {
      if ((ZeroBytes(LoadWord(first) ^ pattern) & run.bytes) != 0) return false;
      continue;
    }
    for (int at = 0; at < run.length - 8; at += 8) {
      if (ZeroBytes(LoadWord(first + at) ^ pattern) != 0) return false;
    }
    if (ZeroBytes(LoadWord(first + run.length - 8) ^ pattern) != 0) return false;
  }
  for (const Run& run : inside.runs) {
    std::uint8_t* const first = centre + run.offset;
    if (run.length < 8) {
      StoreWord(first, (LoadWord(first) & ~run.bytes) | (pattern & run.bytes));
      continue;
    }
    for (int at = 0; at < run.length - 8; at += 8) StoreWord(first + at, pattern);
    StoreWord(first + run.length - 8, pattern);
  }
  box = inside.box.Empty()
            ? PixelBox{kScreenWidth, kScreenHeight, -1, -1}
            : PixelBox{x + inside.box.left, y + inside.box.top, x + inside.box.right, y + inside.box.bottom};
  return true;
}

}  // namespace vk
