// The 24-bit linear congruential generator and its reseeding from a single-precision seed.
#pragma once

#include <cstdint>

namespace vk {

class RandomGenerator {
 public:
  static constexpr std::uint32_t kStartState = 0x050000;

  // Bits 8 to 23 become the XOR of the top two 16-bit words of the seed widened to a double; bits 0 to 7 stay.
  void Reseed(float seed);
  // Steps the state and returns state / 2^24, so 0 <= r <= 1 - 2^-24.
  float Next();
  std::uint32_t State() const { return state_; }
  void SetState(std::uint32_t state) { state_ = state & 0xFFFFFF; }

 private:
  std::uint32_t state_ = kStartState;
};

}  // namespace vk
