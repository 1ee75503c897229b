// Decimal numbers read and written exactly, by hand.
#include "hosts/script/NumberText.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace vk {
namespace {

// A natural number of any size, little-endian 32-bit words.
class Big {
 public:
  explicit Big(std::uint32_t value = 0) {
    if (value) words_.push_back(value);
  }
  void MultiplyAdd(std::uint32_t factor, std::uint32_t add) {
    std::uint64_t carry = add;
    for (auto& word : words_) {
      carry += std::uint64_t{word} * factor;
      word = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry) words_.push_back(static_cast<std::uint32_t>(carry));
  }
  void ShiftLeft(int bits) {
    if (words_.empty()) return;
    words_.insert(words_.begin(), static_cast<std::size_t>(bits / 32), 0);
    if (bits % 32 == 0) return;
    std::uint32_t carry = 0;
    for (auto& word : words_) {
      const std::uint32_t next = word >> (32 - bits % 32);
      word = (word << (bits % 32)) | carry;
      carry = next;
    }
    if (carry) words_.push_back(carry);
  }
  int Bits() const {
    if (words_.empty()) return 0;
    return 32 * static_cast<int>(words_.size() - 1) + 32 - __builtin_clz(words_.back());
  }
  bool Zero() const { return words_.empty(); }
  // *this >= other, then *this -= other when it is.
  bool SubtractIfAtLeast(const Big& other) {
    if (Compare(other) < 0) return false;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < words_.size(); ++i) {
      std::int64_t difference = std::int64_t{words_[i]} - (i < other.words_.size() ? other.words_[i] : 0) - borrow;
      borrow = difference < 0;
      words_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    while (!words_.empty() && words_.back() == 0) words_.pop_back();
    return true;
  }

 private:
  int Compare(const Big& other) const {
    if (words_.size() != other.words_.size()) return words_.size() < other.words_.size() ? -1 : 1;
    for (std::size_t i = words_.size(); i-- > 0;) {
      if (words_[i] != other.words_[i]) return words_[i] < other.words_[i] ? -1 : 1;
    }
    return 0;
  }
  std::vector<std::uint32_t> words_;
};

// Past this many significant digits the rest only tells whether the number lies above a halfway point: a
// nonzero rest is kept as one more digit 1. (A halfway point between two doubles has at most 767 of them.)
constexpr int kKeptDigits = 800;

constexpr std::uint32_t kTens[9] = {1, 10, 100, 1000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

}  // namespace

std::optional<double> DecimalNumber(std::string_view text) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const bool negative = !text.empty() && text[0] == '-';
  std::size_t i = negative ? 1 : 0;
  std::string digits;      // the significant ones, from the first nonzero
  long long exponent = 0;  // the value is digits * 10^exponent
  bool rest = false;       // a nonzero digit past the kept ones
  std::size_t seen = 0;
  bool point = false;
  for (; i < text.size() && (digit(text[i]) || (text[i] == '.' && !point)); ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    ++seen;
    if (digits.empty() && text[i] == '0') {
      if (point) --exponent;
    } else if (digits.size() < kKeptDigits) {
      digits += text[i];
      if (point) --exponent;
    } else {
      rest = rest || text[i] != '0';
      if (!point) ++exponent;
    }
  }
  if (seen == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool down = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    long long written = 0;
    std::size_t exponentDigits = 0;
    for (; i < text.size() && digit(text[i]); ++i, ++exponentDigits) {
      if (written < 1'000'000'000) written = written * 10 + (text[i] - '0');
    }
    if (exponentDigits == 0) return std::nullopt;
    exponent += down ? -written : written;
  }
  if (i != text.size()) return std::nullopt;
  if (digits.empty()) return negative ? -0.0 : 0.0;
  if (rest) digits += '1', --exponent;
  // The number lies in [10^(magnitude-1), 10^magnitude): far outside a double's range, nothing to work out.
  const long long magnitude = static_cast<long long>(digits.size()) + exponent;
  if (magnitude > 310 || magnitude < -310) return std::nullopt;

  // digits * 10^exponent = a / b, then q = a * 2^shift / b taken with 55 bits, and its rest.
  Big a, b(1);
  // Nine digits at a time.
  for (std::size_t at = 0; at < digits.size(); at += 9) {
    std::uint32_t chunk = 0, scale = 1;
    for (std::size_t k = at; k < digits.size() && k < at + 9; ++k) chunk = chunk * 10 + (digits[k] - '0'), scale *= 10;
    a.MultiplyAdd(scale, chunk);
  }
  for (long long k = exponent; k > 0; k -= 9) a.MultiplyAdd(k >= 9 ? 1'000'000'000 : kTens[k], 0);
  for (long long k = -exponent; k > 0; k -= 9) b.MultiplyAdd(k >= 9 ? 1'000'000'000 : kTens[k], 0);
  const int shift = 55 - (a.Bits() - b.Bits());
  if (shift > 0) a.ShiftLeft(shift);
  if (shift < 0) b.ShiftLeft(-shift);
  // a / b now lies in (2^54, 2^56).
  std::uint64_t q = 0;
  for (int bit = 56; bit >= 0; --bit) {
    Big part = b;
    part.ShiftLeft(bit);
    if (a.SubtractIfAtLeast(part)) q |= std::uint64_t{1} << bit;
  }
  // Below the smallest normal double: refused before rounding, which there would follow a coarser step.
  int bits = 0;
  while (q >> bits) ++bits;
  if (bits - 1 - shift < -1022) return std::nullopt;
  // Down to 53 bits, to the nearest, ties to even; a nonzero rest puts a tie above the halfway point.
  int dropped = 0;
  while (q >> (53 + dropped)) ++dropped;
  const std::uint64_t low = q & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  q >>= dropped;
  if (low > half || (low == half && (!a.Zero() || (q & 1)))) ++q;
  const double value = std::ldexp(static_cast<double>(q), dropped - shift);
  if (std::isinf(value)) return std::nullopt;
  return negative ? -value : value;
}

std::string TwoDecimals(double value) {
  // value = mantissa * 2^-fraction exactly; hundredths = mantissa * 100 / 2^fraction, rounded.
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);
  std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int fractionBits = 53 - exponent;
  std::uint64_t hundredths;
  if (mantissa == 0) {
    hundredths = 0;
  } else if (fractionBits <= 0) {
    hundredths = (mantissa << -fractionBits) * 100;
  } else if (fractionBits > 62) {
    hundredths = 0;  // below a hundredth's half: mantissa * 100 < 2^60
  } else {
    const std::uint64_t scaled = mantissa * 100;
    hundredths = scaled >> fractionBits;
    const std::uint64_t low = scaled & ((std::uint64_t{1} << fractionBits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (fractionBits - 1);
    if (low > half || (low == half && (hundredths & 1))) ++hundredths;
  }
  const unsigned cents = static_cast<unsigned>(hundredths % 100);
  return std::to_string(hundredths / 100) + "." + static_cast<char>('0' + cents / 10) +
         static_cast<char>('0' + cents % 10);
}

}  // namespace vk
