// Prints on the graphics screen that found every character already shown.
#include "platform/ShownPrints.h"

namespace vk {

int ShownPrints::FindText(const PrintPlace& at, std::string_view text) {
  for (std::size_t i = 0; i < kPrints; ++i) {
    if (IsText(prints_[i], at, text)) return Repeated(i);
  }
  return 0;
}

int ShownPrints::FindNumber(const PrintPlace& at, std::uint32_t bits) {
  for (std::size_t i = 0; i < kPrints; ++i) {
    if (IsNumber(prints_[i], at, bits)) return Repeated(i);
  }
  return 0;
}

ShownPrints::Print& ShownPrints::Take(const PrintPlace& at, int endColumn) {
  // The oldest gives way.
  const std::size_t place = next_;
  next_ = (next_ + 1) % kPrints;
  order_.Used(place);
  Print& print = prints_[place];
  print.at = at;
  print.endColumn = endColumn;
  return print;
}

void ShownPrints::TextShown(const PrintPlace& at, std::string_view text, int endColumn) {
  Print& print = Take(at, endColumn);
  print.number = false;
  print.text.assign(text);
}

void ShownPrints::NumberShown(const PrintPlace& at, float value, int endColumn) {
  Print& print = Take(at, endColumn);
  print.number = true;
  print.bits = Bits(value);
}

}  // namespace vk
