// Drawing on the 640x480 palette screen: lines, circle outlines, flood fills, all clipped to the screen.
#include "platform/Raster.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/PixelWords.h"

namespace vk {
namespace {

void Plot(Pixels& pixels, long x, long y, std::uint8_t colour) {
  if (OnScreen(x, y)) pixels[y * kScreenWidth + x] = colour;
}

// The ends of the span of pixels that the fill takes in a row around x, a pixel it takes.
int SpanLeft(const std::uint8_t* row, int x, std::uint64_t pattern) {
  for (int at = x - 8;; at -= 8) {
    if (const std::uint64_t stops = Stops(row, at, pattern)) return at + (63 - std::countl_zero(stops)) / 8 + 1;
  }
}
int SpanRight(const std::uint8_t* row, int x, std::uint64_t pattern) {
  for (int at = x + 1;; at += 8) {
    if (const std::uint64_t stops = Stops(row, at, pattern)) return at + std::countr_zero(stops) / 8 - 1;
  }
}

// The first pixel from x to `last` that the fill takes, or one past `last` when there is none.
int FirstOpen(const std::uint8_t* row, int x, int last, std::uint64_t pattern) {
  for (int at = x; at <= last; at += 8) {
    if (const std::uint64_t open = ~Stops(row, at, pattern) & kHighBits) {
      return std::min(at + std::countr_zero(open) / 8, last + 1);
    }
  }
  return last + 1;
}

// A fill in progress: the spans coloured whose rows beside are still to be looked at, on the caller's vector
// (which only ever grows), and the box of all that is coloured.
class Fill {
 public:
  Fill(Pixels& pixels, std::uint8_t colour, FillStack& stack)
      : pixels_(pixels), pattern_(kEveryByte * colour), stack_(stack) {
    if (stack_.size() < 64) stack_.resize(64);
    top_ = stack_.data();
    end_ = top_ + stack_.size();
  }

  PixelBox Run(int seedX, int seedY) {
    std::uint8_t* const row = Row(seedY);
    if (row[seedX] == static_cast<std::uint8_t>(pattern_)) return box_;
    // The seed's span has no parent: both rows beside it are looked at whole.
    Take(seedY, SpanLeft(row, seedX, pattern_), SpanRight(row, seedX, pattern_), 1, 0, -1);
    while (top_ != stack_.data()) {
      const FilledSpan span = *--top_;
      // Onward, the whole span; back toward the parent, only where the span reaches past it by two or more: the
      // parent is all of the colour now, and a pixel just past either of its ends stopped it.
      const int ahead = span.y + span.dy, back = span.y - span.dy;
      if (ahead >= 0 && ahead < kScreenHeight) TakeRuns(ahead, span.left, span.right, span.dy, span);
      if (back < 0 || back >= kScreenHeight) continue;
      if (span.parentLeft > span.parentRight) {
        TakeRuns(back, span.left, span.right, -span.dy, span);
        continue;
      }
      if (span.left < span.parentLeft - 1) TakeRuns(back, span.left, span.parentLeft - 2, -span.dy, span);
      if (span.right > span.parentRight + 1) TakeRuns(back, span.parentRight + 2, span.right, -span.dy, span);
    }
    return box_;
  }

 private:
  std::uint8_t* Row(int y) { return &pixels_[static_cast<std::size_t>(y) * kScreenWidth]; }

  // Colours the span [left, right] of row y, found beside the span [parentLeft, parentRight] of row y - dy.
  void Take(int y, int left, int right, int dy, int parentLeft, int parentRight) {
    Paint(Row(y), left, right, pattern_);
    box_ = {std::min(box_.left, left), std::min(box_.top, y), std::max(box_.right, right), std::max(box_.bottom, y)};
    if (top_ == end_) Grow();
    *top_++ = {y, left, right, dy, parentLeft, parentRight};
  }

  // Takes each run of pixels to fill in row y that meets [first, last], beside `parent` in the row y - dy.
  void TakeRuns(int y, int first, int last, int dy, const FilledSpan& parent) {
    const std::uint8_t* const row = Row(y);
    for (int x = FirstOpen(row, first, last, pattern_); x <= last; x = FirstOpen(row, x, last, pattern_)) {
      // A run that starts after `first` has a stop just before it.
      const int left = x == first ? SpanLeft(row, x, pattern_) : x;
      const int right = SpanRight(row, x, pattern_);
      Take(y, left, right, dy, parent.left, parent.right);
      x = right + 2;  // right + 1 stops
    }
  }

  void Grow() {
    const std::ptrdiff_t used = top_ - stack_.data();
    stack_.resize(2 * stack_.size());
    top_ = stack_.data() + used;
    end_ = stack_.data() + stack_.size();
  }

  Pixels& pixels_;
  const std::uint64_t pattern_;
  FillStack& stack_;
  FilledSpan* top_;
  FilledSpan* end_;
  PixelBox box_{kScreenWidth, kScreenHeight, -1, -1};
};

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
  const long reach = std::labs(radius);
  if (x - reach >= 0 && x + reach < kScreenWidth && y - reach >= 0 && y + reach < kScreenHeight) {
    // Wholly on the screen, as apples are: no point need be clipped.
    std::uint8_t* const centre = &pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
    ForEachCirclePoint(radius, [centre, colour](long dx, long dy) { centre[dy * kScreenWidth + dx] = colour; });
    return;
  }
  ForEachCirclePoint(radius, [&](long dx, long dy) { Plot(pixels, x + dx, y + dy, colour); });
}

PixelBox RasterFill(Pixels& pixels, long seedX, long seedY, std::uint8_t colour, FillStack& stack) {
  if (!OnScreen(seedX, seedY)) return {kScreenWidth, kScreenHeight, -1, -1};
  return Fill(pixels, colour, stack).Run(static_cast<int>(seedX), static_cast<int>(seedY));
}

}  // namespace vk
