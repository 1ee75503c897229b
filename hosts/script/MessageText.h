// Script words as error messages show them: safe on a terminal and of a readable length.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// `text` with control characters shown as escapes (\x1B, \t, \u009B), a byte that is not UTF-8 as \xNN, a
// backslash doubled, and anything past the first 60 characters cut off with an ellipsis.
std::string ForMessage(std::string_view text);
// The same escapes, nothing cut off: for a window's title, which shows a whole file name.
std::string Escaped(std::string_view text);

}  // namespace vk
