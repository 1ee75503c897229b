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

// Where a print starts, and in what ink.
struct PrintPlace {
  int row = 0, column = 0, ink = -1;
  bool operator==(const PrintPlace&) const = default;
};

class ShownPrints {
 public:
  static constexpr std::size_t kPrints = 12;

  // The column after the end of the same print of `text`, or of the number `value`, made before at `at` and
  // found shown then, if its watch is among those `untouched` since; 0 when there was none.
  int EndOfText(const PrintPlace& at, std::string_view text, std::uint16_t untouched) {
    const std::size_t expected = order_.Expected();
    return IsText(prints_[expected], at, text) && Untouched(expected, untouched) ? Repeated(expected)
                                                                                 : FindText(at, text, untouched);
  }
  int EndOfNumber(const PrintPlace& at, float value, std::uint16_t untouched) {
    const std::size_t expected = order_.Expected();
    return IsNumber(prints_[expected], at, Bits(value)) && Untouched(expected, untouched)
               ? Repeated(expected)
               : FindNumber(at, Bits(value), untouched);
  }
  // A print from `at` found every character already shown, up to before `endColumn`: returns the place, the
  // number of the watch to set on its cells.
  std::size_t TextShown(const PrintPlace& at, std::string_view text, int endColumn, std::uint16_t untouched);
  std::size_t NumberShown(const PrintPlace& at, float value, int endColumn, std::uint16_t untouched);

 private:
  struct Print {
    PrintPlace at;
    bool number = false;
    std::uint32_t bits = 0;  // a number's
    std::string text;        // a text's
    int endColumn = 0;
  };
  static bool IsText(const Print& print, const PrintPlace& at, std::string_view text) {
    return print.at == at && !print.number && print.text.size() == text.size() &&
           std::memcmp(print.text.data(), text.data(), text.size()) == 0;
  }
  static bool IsNumber(const Print& print, const PrintPlace& at, std::uint32_t bits) {
    return print.at == at && print.number && print.bits == bits;
  }
  // A float's bits (not std::bit_cast, which the page's standard library lacks): the same bits, the same digits.
  static std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  int Repeated(std::size_t place) {
    order_.Used(place);
    return prints_[place].endColumn;
  }
  static bool Untouched(std::size_t place, std::uint16_t untouched) { return (untouched >> place & 1u) != 0; }
  int FindText(const PrintPlace& at, std::string_view text, std::uint16_t untouched);
  int FindNumber(const PrintPlace& at, std::uint32_t bits, std::uint16_t untouched);
  std::size_t Take(const PrintPlace& at, int endColumn, std::uint16_t untouched);

  std::array<Print, kPrints> prints_{};
  std::size_t next_ = 0;
  CallOrder<kPrints> order_;
};

}  // namespace vk
