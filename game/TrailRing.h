// The ring of the worm's last 40 head positions; the one written 20 ticks ago is the tail to erase.
#pragma once

#include <array>
#include <cassert>

namespace vk {

struct TrailPoint {
  float x = 0;
  float y = 0;
};

// Slots are numbered 1 to 40 as the worm counts them in `trailIndex`.
class TrailRing {
 public:
  static constexpr int kSlots = 40;
  static constexpr int kTailDistance = 20;

  TrailPoint& Slot(int number) {
    assert(number >= 1 && number <= kSlots);
    return slots_[static_cast<unsigned>(number - 1)];
  }
  const TrailPoint& Slot(int number) const {
    assert(number >= 1 && number <= kSlots);
    return slots_[static_cast<unsigned>(number - 1)];
  }

  // The slot read in the tick that writes `number`: never the same slot, so the worm is 20 pixels, not 40.
  static constexpr int Partner(int number) {
    return number <= kTailDistance ? number + kTailDistance : number - kTailDistance;
  }

 private:
  std::array<TrailPoint, kSlots> slots_{};
};

}  // namespace vk
