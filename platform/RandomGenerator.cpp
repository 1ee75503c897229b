// The 24-bit linear congruential generator and its reseeding from a single-precision seed.
#include "platform/RandomGenerator.h"

#include <cstring>

namespace vk {

void RandomGenerator::Reseed(float seed) {
  const double widened = seed;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &widened, sizeof bits);  // not std::bit_cast: the page's standard library lacks it
  const std::uint32_t mixed = ((bits >> 48) ^ (bits >> 32)) & 0xFFFF;
  state_ = (mixed << 8) | (state_ & 0xFF);
}

float RandomGenerator::Next() {
  state_ = (state_ * 16598013u + 12820163u) & 0xFFFFFF;
  return static_cast<float>(state_) / 16777216.0f;
}

}  // namespace vk
