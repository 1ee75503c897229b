// The 8x16 glyphs of the code page 437 characters, one byte a row, most significant bit leftmost.
#pragma once

#include <array>
#include <cstdint>

namespace vk {

using Glyph = std::array<std::uint8_t, 16>;

// Indexed by code page 437 character number.
extern const std::array<Glyph, 256> kFont;

}  // namespace vk
