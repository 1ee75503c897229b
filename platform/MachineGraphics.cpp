// The machine's graphics screen, clock, random numbers and the tick delay.
#include <algorithm>
#include <cmath>

#include "platform/Machine.h"
#include "platform/Raster.h"

namespace vk {
namespace {

// Each machine's screen its own origin, so that a picture that follows one screen and then another knows it.
std::uint64_t g_origins = 0;

}  // namespace

Machine::Machine(Backend& backend) : backend_(backend) {
  screen_.origin = ++g_origins;
}

void Machine::DrawLineAnew(const LineCall& call) {
  const long left = Coordinate(call.x1), top = Coordinate(call.y1);
  const long right = Coordinate(call.x2), bottom = Coordinate(call.y2);
  const PixelBox box = BoxOnScreen(left, top, right, bottom);
  if (box.Empty()) return;
  // The box of a straight line is just its pixels; a sloped line's only holds them.
  const bool straight = left == right || top == bottom;
  if (straight && drawn_.LineWithinShown(call, box)) return;
  RasterLine(screen_.pixels, left, top, right, bottom, call.colour);
  MarkRows(box.top, box.bottom);
  if (straight) {
    drawn_.LineDrawn(call, box);
  } else {
    drawn_.Drawn(box, call.colour);
  }
  Changed();
}

void Machine::DrawCircle(float x, float y, float radius, int colour) {
  const long r = std::clamp(Coordinate(radius), -1L, 100'000L);
  const long cx = Coordinate(x), cy = Coordinate(y);
  const auto ink = static_cast<std::uint8_t>(colour & 15);
  RasterCircle(screen_.pixels, cx, cy, r, ink);
  const PixelBox box = BoxOnScreen(cx - std::labs(r), cy - std::labs(r), cx + std::labs(r), cy + std::labs(r));
  drawn_.Drawn(box, ink);
  if (!box.Empty()) MarkRows(box.top, box.bottom);
  Changed();
  lastCircle_ = {true, cx, cy, r, ink, screen_.version};
}

void Machine::FloodFill(float x, float y, int colour) {
  const auto ink = static_cast<std::uint8_t>(colour & 15);
  const long px = Coordinate(x), py = Coordinate(y);
  // Placing or wiping an apple or a bonus: a fill from the centre of the circle just drawn in its colour.
  const CircleDrawn& circle = lastCircle_;
  PixelBox box;
  const bool disc =
      circle.drawn && circle.version == screen_.version && circle.colour == ink && circle.x == px && circle.y == py &&
      discFills_.Fill(screen_.pixels, static_cast<int>(px), static_cast<int>(py), circle.radius, ink, box);
  if (!disc) box = RasterFill(screen_.pixels, px, py, ink, fillStack_);
  drawn_.Drawn(box, ink);
  if (!box.Empty()) MarkRows(box.top, box.bottom);
  Changed();
}

void Machine::ReadClock() {
  // Hundredths over 100 rounded once to single precision: the double quotient is never a tie for a float.
  clockReading_ = static_cast<float>(backend_.ReadClock() / 100.0);
  clockFresh_ = true;
}

void Machine::RunAway() {
  drawsSinceTick_ = 0;
  // An apple that no spot takes with this clock reading may find one with the next: read the clock afresh.
  clockFresh_ = false;
  backend_.OnRunawayDraws(Handed());
}

int Machine::RoundToInt(float x) {
  const float rounded = std::nearbyint(x);
  return static_cast<int>(std::clamp(rounded, -32768.0f, 32767.0f));
}

void Machine::SpendDelay(float counts) {
  ++ticks_;
  lastPollEmpty_ = false;
  nextPollIsTickPoll_ = true;
  drawsSinceTick_ = 0;
  backend_.SpendTickDelay(Handed(), counts);
  clockFresh_ = false;
}

}  // namespace vk
