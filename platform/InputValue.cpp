// The value of a typed entry line, by the rules of the machine's line input.
#include "platform/InputValue.h"

namespace vk {

std::optional<std::string> ParseInputValue(std::string_view line) {
  const auto start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::string{};
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    const auto close = line.find('"');
    if (close == std::string_view::npos) return std::string{line};
    if (line.substr(close + 1).find_first_not_of(' ') != std::string_view::npos) return std::nullopt;
    return std::string{line.substr(0, close)};
  }
  const auto comma = line.find(',');
  if (comma != std::string_view::npos) return std::nullopt;
  const auto last = line.find_last_not_of(' ');
  return std::string{line.substr(0, last + 1)};
}

}  // namespace vk
