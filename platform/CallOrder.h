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
  std::size_t Expected() const { return following_[last_]; }
  void Used(std::size_t place) {
    following_[last_] = static_cast<std::uint8_t>(place);
    last_ = place;
  }

 private:
  std::array<std::uint8_t, Places> following_{};
  std::size_t last_ = 0;
};

}  // namespace vk
