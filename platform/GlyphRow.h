// A glyph row drawn as eight palette numbers, with one 8-byte write: text is printed anew on every tick.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vk {

// For each glyph row byte, eight bytes of 0xFF where the glyph has ink and 0 where not, in memory order with the
// leftmost pixel first, whatever the machine's byte order.
inline constexpr std::array<std::uint64_t, 256> kGlyphRowMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    std::uint64_t eight = 0;
    for (int x = 0; x < 8; ++x) {
      // Byte x in memory order (not std::bit_cast, which the page's standard library lacks).
      const int shift = std::endian::native == std::endian::little ? 8 * x : 8 * (7 - x);
      if ((bits & (0x80 >> x)) != 0) eight |= std::uint64_t{0xFF} << shift;
    }
    masks[static_cast<std::size_t>(bits)] = eight;
  }
  return masks;
}();

// Writes out[0..7]: `ink` where the row `bits` has ink (most significant bit leftmost), `paper` elsewhere.
inline void DrawGlyphRow(std::uint8_t bits, std::uint8_t ink, std::uint8_t paper, std::uint8_t* out) {
  // Eight copies of a byte are the same in either byte order.
  constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
  const std::uint64_t mask = kGlyphRowMasks[bits];
  const std::uint64_t eight = (kEveryByte * ink & mask) | (kEveryByte * paper & ~mask);
  std::memcpy(out, &eight, sizeof eight);
}

}  // namespace vk
