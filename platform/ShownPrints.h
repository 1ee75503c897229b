// Prints on the graphics screen that found every character already shown, so that the same print again,
// while none of its cells has changed, returns at once: the status line is printed on every tick as it stands.
// Each print is one of the drawing memory's watches, its place here the watch's number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/CallOrder.h"

namespace vk {

// A place on the text grid: where the cursor stands, or where a print started.
struct PrintPlace {
  int row = 1, column = 1;
  bool operator==(const PrintPlace&) const = default;
};

// The graphics screen prints in one ink, so a print is known by its place and what it printed.
class ShownPrints {
 public:
  static constexpr std::size_t kPrints = 12;

  // The column after the end of the same print of `text`, or of the number `value`, made before at `at` and
  // found shown then, if its watch is among those `untouched` since; 0 when there was none. The print that
  // followed the last one found is tried first: a tick makes its prints in the same order every time.
  int EndOfText(const PrintPlace& at, std::string_view text, std::uint16_t untouched) {
    const std::size_t expected = order_.Expected();
    const Print& print = prints_[expected];
    if (print.key == TextKey(text) && SamePlace(print.at, at) && Untouched(expected, untouched) &&
        (text.empty() || std::memcmp(print.text.data(), text.data(), text.size()) == 0)) {
      return Repeated();
    }
    return FindText(at, text, untouched);
  }
  int EndOfNumber(const PrintPlace& at, float value, std::uint16_t untouched) {
    const std::size_t expected = order_.Expected();
    const Print& print = prints_[expected];
    if (print.key == Bits(value) && SamePlace(print.at, at) && Untouched(expected, untouched)) return Repeated();
    return FindNumber(at, Bits(value), untouched);
  }
  // A print from `at` found every character already shown, up to before `endColumn`: returns the place, the
  // number of the watch to set on its cells.
  std::size_t TextShown(const PrintPlace& at, std::string_view text, int endColumn, std::uint16_t untouched);
  std::size_t NumberShown(const PrintPlace& at, float value, int endColumn, std::uint16_t untouched);

 private:
  // A number's bits, or a text's length with kText added: a number never equals a text. kNone, neither.
  static constexpr std::uint64_t kText = std::uint64_t{1} << 32, kNone = std::uint64_t{1} << 33;
  struct Print {
    PrintPlace at{0, 0};
    std::uint64_t key = kNone;
    std::string text;  // a text's
    int endColumn = 0;
  };
  static std::uint64_t TextKey(std::string_view text) { return kText + text.size(); }
  // A float's bits (not std::bit_cast, which the page's standard library lacks): the same bits, the same digits.
  static std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  // Row and column as one word, compared at once.
  static bool SamePlace(const PrintPlace& a, const PrintPlace& b) {
    std::uint64_t x, y;
    static_assert(sizeof(PrintPlace) == sizeof x);
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
  }
  static bool Untouched(std::size_t place, std::uint16_t untouched) { return (untouched >> place & 1u) != 0; }
  // The expected print was found again.
  int Repeated() {
    const std::size_t place = order_.Expected();
    order_.UsedExpected();
    return prints_[place].endColumn;
  }
  // The print at `place` was found or made after the last one.
  int Used(std::size_t place) {
    order_.Used(place);
    return prints_[place].endColumn;
  }
  int FindText(const PrintPlace& at, std::string_view text, std::uint16_t untouched);
  int FindNumber(const PrintPlace& at, std::uint32_t bits, std::uint16_t untouched);
  std::size_t Take(const PrintPlace& at, int endColumn, std::uint16_t untouched);

  std::array<Print, kPrints> prints_{};
  std::size_t next_ = 0;  // the oldest, taken when every print is still shown
  CallOrder<kPrints> order_;
};

}  // namespace vk
