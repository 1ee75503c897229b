// Windows' own text, UTF-16, turned from and into the UTF-8 that the program holds every text in.
#pragma once

#ifdef _WIN32
#include <string>

namespace vk {

// A text that is not valid UTF-8 gives "".
std::wstring WideOf(const std::string& text);
std::string Utf8Of(const std::wstring& wide);

}  // namespace vk
#endif
