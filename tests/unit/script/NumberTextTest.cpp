// Numbers read and written by hand agree with the C library's strtod and "%.2f" (correctly rounded here),
// on the cases that catch rounding faults: halfway points, long digit strings, the ends of the range.
#include "hosts/script/NumberText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace vk {
namespace {

// Where strtod reports ERANGE, for overflow or underflow, the reader must return nothing; any
// other text must give the same double, bit for bit in sign and value.
void ExpectReadAsStrtod(const std::string& text) {
  // strtod sets errno but never clears it, so an ERANGE left by an earlier text would make this
  // one count as out of range.
  errno = 0;
  const double expected = std::strtod(text.c_str(), nullptr);
  const std::optional<double> read = DecimalNumber(text);
  if (errno == ERANGE) {
    EXPECT_FALSE(read) << text;
    return;
  }
  ASSERT_TRUE(read) << text;
  // -0 and 0 compare equal, so only the sign bit tells "-0" from "0".
  EXPECT_EQ(std::signbit(*read), std::signbit(expected)) << text;
  EXPECT_EQ(*read, expected) << text;
}

TEST(NumberText, ReadsDecimalsAsStrtodRoundsThem) {
  // 9007199254740993 is 2^53 + 1, halfway between two doubles: the tie goes to the even
  // 9007199254740992, while a 1 far behind the point tips it up to 9007199254740994.
  for (const char* text : {"0",
                           "-0",
                           "000.000",
                           "1",
                           "0.1",
                           ".5",
                           "5.",
                           "86400",
                           "86400.000000000000000000001",
                           "1e-3",
                           "1E+3",
                           "9007199254740993",
                           "9007199254740992.5",
                           "9007199254740993.0000000000000000000000000001",
                           "2.2250738585072014e-308",
                           "2.2250738585072011e-308",
                           "1.7976931348623157e308",
                           "1.7976931348623159e308",
                           "1e309",
                           "1e-400",
                           "4.9e-324",
                           "123456789012345678901234567890e-20",
                           "1e999999999999999999999"}) {
    ExpectReadAsStrtod(text);
  }
  // Exact halfway points between neighbouring doubles, written out in full, and random digit strings.
  std::mt19937_64 random(17);
  for (int i = 0; i < 2000; ++i) {
    // The shift leaves 53 bits, which a double holds exactly.
    const double low = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 100);
    // The midpoint needs one bit more than a double has, so it is worked out in long double.
    const long double halfway = (static_cast<long double>(low) + std::nextafter(low, 1e308)) / 2;
    char text[1000];
    std::snprintf(text, sizeof text, "%.800Lg", halfway);
    ExpectReadAsStrtod(text);
    std::string digits = random() % 2 ? "-" : "";
    const int count = 1 + static_cast<int>(random() % 40);
    for (int k = 0; k < count; ++k) digits += static_cast<char>('0' + random() % 10);
    // The point lands behind the first character at the earliest: "12" becomes "1.2" or "12.", and
    // "-5" may become "-.5".
    digits.insert(random() % digits.size() + 1, ".");
    // Exponents run from -350 to 349, past both ends of the range.
    ExpectReadAsStrtod(digits + "e" + std::to_string(static_cast<int>(random() % 700) - 350));
  }
}

TEST(NumberText, RefusesWhatIsNoPlainDecimal) {
  // strtod takes "+1", " 1", "0x10" and "inf", so these are checked without it.
  for (const char* text : {"", "-", ".", "e5", "1e", "1e+", "+1", " 1", "1 ", "0x10", "inf", "nan", "1..2", "1.2.3"}) {
    EXPECT_FALSE(DecimalNumber(text)) << text;
  }
}

TEST(NumberText, WritesTwoDecimalsAsPrintf) {
  std::mt19937_64 random(5);
  // 0.125 is an exact tie and goes to the even "0.12"; 1.005 is stored slightly low and gives
  // "1.00".
  std::vector<double> values = {0, 0.004, 0.005, 0.015, 0.125, 0.375, 0.625, 0.875, 1.005, 2.675, 86400, 1e-300};
  for (int i = 0; i < 2000; ++i) {
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 70)));
    // Half a hundredth on top puts each value at or beside a rounding tie.
    values.push_back(static_cast<double>(random() % 8'640'000) / 100 + 0.005);
  }
  for (const double value : values) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.2f", value);
    EXPECT_EQ(TwoDecimals(value), expected) << value;
  }
}

}  // namespace
}  // namespace vk
