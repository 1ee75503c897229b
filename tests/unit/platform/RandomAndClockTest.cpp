// The random generator, its reseeding from the clock, the time of day, and the number helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/Machine.h"
#include "tests/unit/TestBackend.h"

namespace vk {
namespace {

class MachineRandom : public ::testing::Test {
 protected:
  test::TestBackend backend;
  Machine machine{backend};
};

TEST_F(MachineRandom, FirstResultsAfterStartAreTheKnownOnes) {
  EXPECT_EQ(machine.RandomState(), 0x050000u);
  EXPECT_DOUBLE_EQ(machine.NextRandom(), 0.7055475115776062);
  EXPECT_EQ(machine.RandomState(), 0xB49EC3u);
  EXPECT_DOUBLE_EQ(machine.NextRandom(), 0.5334240198135376);
  EXPECT_DOUBLE_EQ(machine.NextRandom(), 0.5795186161994934);
}

TEST_F(MachineRandom, TheStartsLongSequenceIsTheKnownOne) {
  constexpr std::uint32_t kFirstStates[] = {0xB49EC3, 0x888E7A, 0x945B55, 0x4A20C4, 0x4D4C77, 0xC6555E,
                                            0x0396A9, 0xC2BEC8, 0xD0826B, 0xB58382, 0x0B9C3D, 0x69FE0C};
  // FNV-1a over the three bytes of each of the first 10,000 states, lowest byte first.
  std::uint64_t checksum = 0xCBF29CE484222325u;
  float value = 0;
  for (int draw = 1; draw <= 10'000; ++draw) {
    value = machine.NextRandom();
    const std::uint32_t state = machine.RandomState();
    if (draw <= 12) {
      ASSERT_EQ(state, kFirstStates[draw - 1]) << "draw " << draw;
    }
    for (int byte = 0; byte < 3; ++byte) checksum = (checksum ^ ((state >> (8 * byte)) & 0xFF)) * 0x100000001B3u;
    if (draw == 9'999) {
      EXPECT_EQ(state, 0x336B11u);
      EXPECT_EQ(value, 0.20085245370864868f);
    }
  }
  EXPECT_EQ(machine.RandomState(), 0x66E190u);
  // state / 2^24 is exact in single precision, so the 10,000th value is pinned to the bit.
  EXPECT_EQ(value, 0.40187931060791016f);
  EXPECT_EQ(checksum, 0xCFA5B56A5AE6EC07u);
}

TEST_F(MachineRandom, ReseedReplacesTheMiddleBitsFromTheSeedsDoublePattern) {
  machine.Reseed(43200.5f);  // 0x40E5181000000000: 0x40E5 ^ 0x1810 = 0x58F5
  EXPECT_EQ(machine.RandomState(), 0x58F500u);
  const float r = machine.NextRandom();
  EXPECT_EQ(machine.RandomState(), 0xCCBFC3u);
  EXPECT_DOUBLE_EQ(r, 0.7998010516166687);
}

TEST_F(MachineRandom, SameSeedTwiceStillGivesDifferentResults) {
  machine.Reseed(43200.5f);
  const std::uint32_t first = machine.RandomState();
  const float r1 = machine.NextRandom();
  machine.Reseed(43200.5f);
  const std::uint32_t second = machine.RandomState();
  const float r2 = machine.NextRandom();
  EXPECT_EQ(first & 0xFFFF00u, second & 0xFFFF00u);
  EXPECT_EQ(second, 0x58F5C3u);  // the low byte comes from the draw in between
  EXPECT_NE(r1, r2);
}

TEST_F(MachineRandom, ModeChangesLeaveTheGeneratorAlone) {
  machine.NextRandom();
  const std::uint32_t state = machine.RandomState();
  machine.SetScreenMode(ScreenMode::Graphics);
  machine.SetScreenMode(ScreenMode::Text);
  machine.ClearScreen();
  EXPECT_EQ(machine.RandomState(), state);
}

// Exact value of a non-negative float f scaled by 2^30, as an integer (exact for every f >= 2^-7 below 2^23).
std::int64_t Scaled(float f) {
  return static_cast<std::int64_t>(std::ldexp(static_cast<double>(f), 30));
}

std::int64_t Distance(float f, std::int64_t n) {
  // |100 f - n| scaled by 2^30
  const std::int64_t d = 100 * Scaled(f) - (n << 30);
  return d < 0 ? -d : d;
}

TEST_F(MachineRandom, TimeOfDayIsTheHundredthsCorrectlyRoundedOnce) {
  backend.clock = 0;
  machine.InvalidateClock();
  EXPECT_EQ(machine.TimeOfDay(), 0.0f);
  for (std::int64_t n = 1; n < 8'640'000; ++n) {
    backend.clock = static_cast<int>(n);
    machine.InvalidateClock();
    const float t = machine.TimeOfDay();
    // The nearest float: no neighbour lies closer to n / 100.
    const std::int64_t here = Distance(t, n);
    const bool nearest = here <= Distance(std::nextafter(t, 0.0f), n) && here <= Distance(std::nextafter(t, 1e9f), n);
    if (!nearest) FAIL() << "hundredths " << n << " give " << t;
  }
  EXPECT_LT(machine.TimeOfDay(), 86400.0f);
}

// A back end whose clock goes on while a tick spins, as the window's does.
class MovingClockBackend : public test::TestBackend {
 public:
  int runaways = 0;
  void OnRunawayDraws(Console) override {
    ++runaways;
    clock += 100;
  }
};

TEST(MachineClock, ARunawayTickReadsTheClockAfresh) {
  MovingClockBackend backend;
  Machine machine(backend);
  const float before = machine.TimeOfDay();
  for (std::uint64_t i = 0; i < Machine::kRunawayDraws; ++i) machine.NextRandom();
  EXPECT_EQ(machine.TimeOfDay(), before);  // within a tick the reading is kept
  machine.NextRandom();
  ASSERT_EQ(backend.runaways, 1);
  EXPECT_EQ(machine.TimeOfDay(), 43201.0f);  // 12:00:01, so that an apple may find a spot with the next seed
}

struct Rounding {
  double x;
  double floor;
};

TEST(MachineNumbers, FloorGoesDownAlsoForNegatives) {
  constexpr Rounding kCases[] = {{-0.5, -1}, {-1, -1}, {-1.0000001, -2}, {0, 0}, {0.99999994, 0}, {2, 2}, {7.5, 7}};
  for (const auto& c : kCases) EXPECT_EQ(Machine::Floor(c.x), c.floor) << c.x;
  // r x N for the largest draw stays below N.
  EXPECT_EQ(Machine::Floor(static_cast<double>(1.0f - 0x1p-24f) * 640), 639);
  // As the library's floor to the bit: the sign of -0 and of a negative fraction, whole and huge numbers.
  std::vector<double> values = {-0.0,
                                0.0,
                                -0.25,
                                0x1p52,
                                -0x1p52 - 1,
                                0x1p60,
                                -1e300,
                                4503599627370495.5,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  std::mt19937 random(3);
  for (int i = 0; i < 100'000; ++i) {
    const double r = static_cast<float>(random() & 0xFFFFFF) / 16777216.0f;
    values.push_back(r * static_cast<double>(static_cast<int>(random() % 2000) - 1000));
  }
  for (const double x : values) {
    const double floor = Machine::Floor(x);
    EXPECT_TRUE(floor == std::floor(x) && std::signbit(floor) == std::signbit(x)) << std::hexfloat << x;
  }
  EXPECT_TRUE(std::isnan(Machine::Floor(std::numeric_limits<double>::quiet_NaN())));
}

TEST(MachineNumbers, RoundToIntTakesHalvesToEven) {
  constexpr struct {
    float x;
    int rounded;
  } kCases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {100.5f, 100}, {101.5f, 102}, {2.4f, 2}, {2.6f, 3}};
  for (const auto& c : kCases) EXPECT_EQ(Machine::RoundToInt(c.x), c.rounded) << c.x;
}

}  // namespace
}  // namespace vk
