// Prints on the graphics screen that found every character already shown, so that the same print again,
// while no cell has changed, returns at once: the status line is printed on every tick as it stands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/CallOrder.h"

namespace vk {

// Where a print starts, in what ink, and the version of the cells it found there.
struct PrintPlace {
  int row = 0, column = 0, ink = -1;
  std::uint64_t charactersVersion = 0;
  bool operator==(const PrintPlace&) const = default;
};

class ShownPrints {
 public:
  // The column after the end of the same print of `text`, or of the number `value`, made before at `at` and
  // found shown then; 0 when there was none.
  int EndOfText(const PrintPlace& at, std::string_view text) {
    const std::size_t expected = order_.Expected();
    return IsText(prints_[expected], at, text) ? Repeated(expected) : FindText(at, text);
  }
  int EndOfNumber(const PrintPlace& at, float value) {
    const std::size_t expected = order_.Expected();
    return IsNumber(prints_[expected], at, Bits(value)) ? Repeated(expected) : FindNumber(at, Bits(value));
  }
  // A print from `at` found every character already shown, up to before `endColumn`.
  void TextShown(const PrintPlace& at, std::string_view text, int endColumn);
  void NumberShown(const PrintPlace& at, float value, int endColumn);

 private:
  static constexpr std::size_t kPrints = 12;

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
  int FindText(const PrintPlace& at, std::string_view text);
  int FindNumber(const PrintPlace& at, std::uint32_t bits);
  Print& Take(const PrintPlace& at, int endColumn);

  std::array<Print, kPrints> prints_{};
  std::size_t next_ = 0;
  CallOrder<kPrints> order_;
};

}  // namespace vk
