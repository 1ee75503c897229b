// Which remembered call comes next: a tick makes the same calls in the same order every time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

// Learns, for each of `Places` remembered calls, which one was used after it last time, so that a lookup
// tries that one first and searches only when the order has changed.
template <std::size_t Places>
class CallOrder {
  static_assert(Places <= 256, "a place is kept in a byte");

 public:
  std::size_t Expected() const { return expected_; }
  void Used(std::size_t place) {
    following_[last_] = static_cast<std::uint8_t>(place);
    last_ = place;
    expected_ = following_[place];
  }
  // The expected one was used: the order stands.
  void UsedExpected() {
    last_ = expected_;
    expected_ = following_[expected_];
  }

 private:
  std::array<std::uint8_t, Places> following_{};
  std::size_t last_ = 0, expected_ = 0;
};

}  // namespace vk
