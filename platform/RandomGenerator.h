// The 24-bit linear congruential generator and its reseeding from a single-precision seed.
#pragma once

#include <cstdint>
#include <cstring>

namespace vk {

class RandomGenerator {
 public:
  static constexpr std::uint32_t kStartState = 0x050000;

  // Bits 8 to 23 become the XOR of the top two 16-bit words of the seed widened to a double; bits 0 to 7 stay.
  // Inline, as is Next: the game reseeds and draws several times a tick.
  void Reseed(float seed) {
    const double widened = seed;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &widened, sizeof bits);  // not std::bit_cast: the page's standard library lacks it
    const auto mixed = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
    state_ = (mixed << 8) | (state_ & 0xFF);
  }
  // Steps the state and returns state / 2^24, so 0 <= r <= 1 - 2^-24.
  float Next() {
    state_ = (state_ * 16598013u + 12820163u) & 0xFFFFFF;
    return static_cast<float>(state_) / 16777216.0f;
  }
  std::uint32_t State() const { return state_; }
  void SetState(std::uint32_t state) { state_ = state & 0xFFFFFF; }

 private:
  std::uint32_t state_ = kStartState;
};

}  // namespace vk
