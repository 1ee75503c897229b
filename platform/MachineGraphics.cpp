// The machine's graphics screen, clock, random numbers and the tick delay.
#include <algorithm>
#include <cmath>

#include "platform/Machine.h"
#include "platform/Raster.h"

namespace vk {
namespace {

// Coordinates are taken to the nearest whole number, halves to even; far-off values are held where they
// cannot overflow the drawing arithmetic (they are off the screen either way).
long Coordinate(float value) {
  if (!(std::fabs(value) < 1e7f)) return value < 0 ? -10'000'000L : 10'000'000L;
  return std::lrint(value);
}

}  // namespace

void Machine::DrawLine(float x1, float y1, float x2, float y2, int colour) {
  RasterLine(screen_.pixels, Coordinate(x1), Coordinate(y1), Coordinate(x2), Coordinate(y2),
             static_cast<std::uint8_t>(colour & 15));
  Changed();
}

void Machine::DrawCircle(float x, float y, float radius, int colour) {
  const long r = std::clamp(Coordinate(radius), -1L, 100'000L);
  RasterCircle(screen_.pixels, Coordinate(x), Coordinate(y), r, static_cast<std::uint8_t>(colour & 15));
  Changed();
}

void Machine::FloodFill(float x, float y, int colour) {
  RasterFill(screen_.pixels, Coordinate(x), Coordinate(y), static_cast<std::uint8_t>(colour & 15), fillStack_);
  Changed();
}

void Machine::PlotPixel(float x, float y, int colour) {
  const long px = Coordinate(x), py = Coordinate(y);
  if (!OnScreen(px, py)) return;
  screen_.pixels[py * kScreenWidth + px] = static_cast<std::uint8_t>(colour & 15);
  Changed();
}

int Machine::ReadPixel(float x, float y) const {
  const long px = Coordinate(x), py = Coordinate(y);
  if (!OnScreen(px, py)) return -1;
  return screen_.pixels[py * kScreenWidth + px];
}

float Machine::TimeOfDay() {
  if (!clockFresh_) {
    // Hundredths over 100 rounded once to single precision: the double quotient is never a tie for a float.
    clockReading_ = static_cast<float>(backend_.ReadClock() / 100.0);
    clockFresh_ = true;
  }
  return clockReading_;
}

float Machine::NextRandom() {
  if (++drawsSinceTick_ > kRunawayDraws) {
    drawsSinceTick_ = 0;
    backend_.OnRunawayDraws(*this);
  }
  return random_.Next();
}

double Machine::Floor(double x) {
  return std::floor(x);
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
  backend_.SpendTickDelay(*this, counts);
  clockFresh_ = false;
}

}  // namespace vk
