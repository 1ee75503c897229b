// Prints on the graphics screen that found every character already shown.
#include "platform/ShownPrints.h"

namespace vk {

int ShownPrints::FindText(const PrintPlace& at, std::string_view text, std::uint16_t untouched) {
  for (std::size_t i = 0; i < kPrints; ++i) {
    const Print& print = prints_[i];
    if (print.key == TextKey(text) && print.at == at && Untouched(i, untouched) && print.text == text) return Used(i);
  }
  return 0;
}

int ShownPrints::FindNumber(const PrintPlace& at, std::uint32_t bits, std::uint16_t untouched) {
  for (std::size_t i = 0; i < kPrints; ++i) {
    if (prints_[i].key == bits && prints_[i].at == at && Untouched(i, untouched)) return Used(i);
  }
  return 0;
}

std::size_t ShownPrints::Take(const PrintPlace& at, int endColumn, std::uint16_t untouched) {
  // A print takes the place of the one that started where it starts; else of one no longer shown; else
  // of the oldest.
  std::size_t place = 0;
  while (place < kPrints && prints_[place].at != at) ++place;
  for (std::size_t i = 0; place == kPrints && i < kPrints; ++i) {
    if (!Untouched(i, untouched)) place = i;
  }
  if (place == kPrints) {
    place = next_;
    next_ = (next_ + 1) % kPrints;
  }
  prints_[place].at = at;
  prints_[place].endColumn = endColumn;
  Used(place);
  return place;
}

std::size_t ShownPrints::TextShown(const PrintPlace& at, std::string_view text, int endColumn,
                                   std::uint16_t untouched) {
  const std::size_t place = Take(at, endColumn, untouched);
  prints_[place].key = TextKey(text);
  prints_[place].text.assign(text);
  return place;
}

std::size_t ShownPrints::NumberShown(const PrintPlace& at, float value, int endColumn, std::uint16_t untouched) {
  const std::size_t place = Take(at, endColumn, untouched);
  prints_[place].key = Bits(value);
  return place;
}

}  // namespace vk
