// Every way of turning palette numbers into pixels gives the same pixels, at any row length.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "hosts/picture/PixelConversion.h"

namespace vk {
namespace {

// Distinct bytes in every position, so a swapped byte or pixel shows.
const PixelPalette kPalette = {{0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500,
                                0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF,
                                0x12FFFF55, 0x34FFFFFF}};

// The same seed gives the same bytes, since the standard fixes the output of mt19937, so a failing
// length fails again on the next run. The cast keeps the low 8 bits of each number.
std::vector<std::uint8_t> RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());  // numbers above 15 too: only 4 bits count
  return bytes;
}

// Lengths around the 16- and 32-pixel steps of the shuffles, and whole rows.
constexpr std::size_t kLengths[] = {0, 1, 15, 16, 17, 31, 32, 33, 63, 640, 1285};

TEST(PixelConversion, EveryPathGivesThePixelsOfThePlainLoop) {
  // The plain path is measured against the test's own lookup too, so all three paths answer to one
  // yardstick and not to each other.
  for (const ConversionPath path : {ConversionPath::Plain, ConversionPath::Ssse3, ConversionPath::Avx2}) {
    // A path this processor lacks is reported and passed over, because running its instructions
    // would stop the whole test program.
    if (!PathAvailable(path)) {
      std::printf("conversion path %d: not on this processor\n", static_cast<int>(path));
      continue;
    }
    for (const std::size_t length : kLengths) {
      const std::vector<std::uint8_t> indices = RandomBytes(length, static_cast<unsigned>(length));
      // One extra pixel stands behind the row as a guard. Its value is no palette entry, so a
      // conversion that runs past the end changes it visibly, even at length 0.
      std::vector<std::uint32_t> expected(length), actual(length + 1, 0xDEADBEEF);
      // Only the low 4 bits choose the colour: index 0x2F gives entry 15, as 0x0F does.
      for (std::size_t i = 0; i < length; ++i) expected[i] = kPalette[indices[i] & 15];
      ConvertRow(path, indices.data(), length, kPalette, actual.data());
      EXPECT_EQ(actual[length], 0xDEADBEEF) << "path " << static_cast<int>(path) << " wrote past " << length;
      // The guard has to go before the comparison, as vectors of different sizes are never equal.
      actual.pop_back();
      EXPECT_EQ(actual, expected) << "path " << static_cast<int>(path) << ", length " << length;
    }
  }
}

TEST(PixelConversion, TheFastestPathIsAvailable) {
  EXPECT_TRUE(PathAvailable(FastestPath()));
}

TEST(PixelConversion, WideningRepeatsEachIndex) {
  for (const int scale : {1, 2, 3, 4}) {
    for (const std::size_t length : kLengths) {
      const std::vector<std::uint8_t> indices = RandomBytes(length, 7);
      std::vector<std::uint8_t> expected, actual(length * static_cast<std::size_t>(scale));
      // Each index is appended as a run of equal bytes: 5, 9 at scale 3 becomes 5, 5, 5, 9, 9, 9.
      for (const std::uint8_t index : indices) expected.insert(expected.end(), static_cast<std::size_t>(scale), index);
      WidenIndices(indices.data(), length, scale, actual.data());
      EXPECT_EQ(actual, expected) << "scale " << scale << ", length " << length;
    }
  }
}

TEST(PixelConversion, BlendingMovesEachChannelOnItsOwn) {
  struct Case {
    std::uint32_t from, to;
    unsigned weight;
    std::uint32_t blended;
  };
  // The figures fit (from * (256 - weight) + to * weight) / 256 for each channel, rounded down.
  // From 255 to 0 at weight 64 this is 255 * 192 / 256 = 191, or 0xBF. Weight 255 stops just short
  // of the target: 0 to 255 gives 254, or 0xFE. The top byte blends like the other three.
  const Case cases[] = {
      {0xFF0000AA, 0xFF5555FF, 0, 0xFF0000AA},   {0x00000000, 0xFFFFFFFF, 128, 0x7F7F7F7F},
      {0xFFFFFFFF, 0x00000000, 64, 0xBFBFBFBF},  {0xFF00FF00, 0xFFFF00FF, 255, 0xFFFE00FE},
      {0x10203040, 0x10203040, 200, 0x10203040},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlendPixels(c.from, c.to, c.weight), c.blended) << std::hex << c.from << " to " << c.to;
  }
}

TEST(PixelConversion, RowBlendsBlendEachPixelAlike) {
  // The expected rows come from BlendPixels, so this test shows only that the row functions agree
  // with it; the fixed figures of the test before pin down the values themselves.
  for (const std::size_t length : kLengths) {
    std::mt19937 random(static_cast<unsigned>(length));
    std::vector<std::uint32_t> from(length), to(length), out(length), expected(length);
    std::vector<std::uint8_t> weights(length);
    for (std::size_t i = 0; i < length; ++i) {
      from[i] = static_cast<std::uint32_t>(random());
      to[i] = static_cast<std::uint32_t>(random());
      weights[i] = static_cast<std::uint8_t>(random());
    }
    // Both ends of the weight range, the step next to zero and the middle.
    for (const unsigned weight : {0u, 1u, 128u, 255u}) {
      for (std::size_t i = 0; i < length; ++i) expected[i] = BlendPixels(from[i], to[i], weight);
      BlendRows(from.data(), to.data(), weight, length, out.data());
      EXPECT_EQ(out, expected) << "weight " << weight << ", length " << length;
    }
    // Here each pixel has its own weight, so a weight applied to a neighbouring pixel shows.
    for (std::size_t i = 0; i < length; ++i) expected[i] = BlendPixels(from[i], to[i], weights[i]);
    BlendRowsEach(from.data(), to.data(), weights.data(), length, out.data());
    EXPECT_EQ(out, expected) << "length " << length;
  }
}

}  // namespace
}  // namespace vk
