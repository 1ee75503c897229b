// The value of a typed entry line, by the rules of the machine's line input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vk {

// Leading blanks and tabs are dropped; a value in double quotes runs to the next one; otherwise it runs to the
// first comma or the end, trailing blanks dropped. nullopt when the line must be typed again: a comma after the
// value, or anything but blanks after a closing quote.
std::optional<std::string> ParseInputValue(std::string_view line);

}  // namespace vk
