// A glyph row becomes eight palette numbers, most significant bit leftmost.
#include <gtest/gtest.h>

#include <array>

#include "platform/GlyphRow.h"

namespace vk {
namespace {

// The lopsided rows show up a mirrored bit order: 0x96 is 10010110, giving ink, paper, paper, ink,
// paper, ink, ink, paper.
TEST(GlyphRow, InkWhereTheBitsAreSetPaperElsewhere) {
  struct Case {
    std::uint8_t bits, ink, paper;
    std::array<std::uint8_t, 8> shown;
  };
  const Case cases[] = {
      {0x00, 15, 1, {1, 1, 1, 1, 1, 1, 1, 1}},  {0xFF, 15, 1, {15, 15, 15, 15, 15, 15, 15, 15}},
      {0x80, 12, 0, {12, 0, 0, 0, 0, 0, 0, 0}}, {0x01, 12, 0, {0, 0, 0, 0, 0, 0, 0, 12}},
      {0x96, 5, 2, {5, 2, 2, 5, 2, 5, 5, 2}},   {0x7C, 14, 6, {6, 14, 14, 14, 14, 14, 6, 6}},
  };
  for (const Case& c : cases) {
    // One spare element on each side of the eight pixels, filled with 99, reveals a write outside
    // the row.
    std::array<std::uint8_t, 10> out{};
    out.fill(99);
    DrawGlyphRow(c.bits, c.ink, c.paper, &out[1]);
    EXPECT_EQ(out[0], 99) << int{c.bits};
    EXPECT_EQ(out[9], 99) << int{c.bits};
    for (std::size_t x = 0; x < 8; ++x) EXPECT_EQ(out[x + 1], c.shown[x]) << int{c.bits} << " pixel " << x;
  }
}

}  // namespace
}  // namespace vk
