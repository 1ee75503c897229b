// Eight pixels of a row as one word, for drawings that look along rows: each pixel a byte, the leftmost in the
// lowest byte whatever the machine's byte order.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/ScreenState.h"

namespace vk {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The pixels from x on that stop a fill, pixel by pixel, for the ends of the row.
[[gnu::noinline]] inline std::uint64_t StopsAtRowEnd(const std::uint8_t* row, int x, std::uint8_t colour) {
  std::uint64_t stops = 0;
  for (int i = 0; i < 8; ++i) {
    const int at = x + i;
    if (at < 0 || at >= kScreenWidth || row[at] == colour) stops |= 0x80ull << 8 * i;
  }
  return stops;
}

// The eight pixels from p on, and back.
inline std::uint64_t LoadWord(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}
inline void StoreWord(std::uint8_t* p, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  std::memcpy(p, &word, sizeof word);
}

// The high bit of each zero byte of `word`, and no other bit.
inline std::uint64_t ZeroBytes(std::uint64_t word) {
  constexpr std::uint64_t kLowBits = ~kHighBits;
  return ~(((word & kLowBits) + kLowBits) | word | kLowBits);
}

// The high bit of byte i for each of the eight pixels from x on that stops a fill: of the fill colour (in
// every byte of `pattern`) or off the row.
inline std::uint64_t Stops(const std::uint8_t* row, int x, std::uint64_t pattern) {
  if (static_cast<unsigned>(x) > kScreenWidth - 8) return StopsAtRowEnd(row, x, static_cast<std::uint8_t>(pattern));
  return ZeroBytes(LoadWord(row + x) ^ pattern);
}

// Colours [left, right] of a row with a few word writes.
inline void Paint(std::uint8_t* row, int left, int right, std::uint64_t pattern) {
  if (right - left < 7) {
    if (right - left < 3) {
      for (int x = left; x <= right; ++x) row[x] = static_cast<std::uint8_t>(pattern);
      return;
    }
    const auto four = static_cast<std::uint32_t>(pattern);
    std::memcpy(row + left, &four, sizeof four);
    std::memcpy(row + right - 3, &four, sizeof four);
    return;
  }
  for (int x = left; x < right - 7; x += 8) std::memcpy(row + x, &pattern, sizeof pattern);
  std::memcpy(row + right - 7, &pattern, sizeof pattern);
}

}  // namespace vk
