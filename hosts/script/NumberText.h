// Decimal numbers read and written exactly as the C library does, by hand: the page has no strtod or printf
// (they would bring long double arithmetic with them).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

// A decimal number as std::from_chars reads one in full: an optional minus, digits with an optional point, an
// optional exponent; rounded to the nearest double (ties to even). Nothing for any other text, and for a number
// too large for a double or too small for a normal one.
std::optional<double> DecimalNumber(std::string_view text);

// `value` (not negative, below 2^53) with two decimals, as printf's "%.2f" writes it: rounded from its exact
// binary value, ties to even.
std::string TwoDecimals(double value);

}  // namespace vk
