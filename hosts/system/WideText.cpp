// Windows' own text, UTF-16, turned from and into UTF-8.
#include "hosts/system/WideText.h"

#ifdef _WIN32
#include <windows.h>

namespace vk {

// Converts in two passes: a call without a buffer returns the size, and a second fills a string of
// that size. Lengths are passed explicitly, so no closing null is counted. Empty text returns
// early, because both system calls treat a length of 0 as an error.
std::wstring WideOf(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// With no flags set, an unpaired surrogate does not fail: it becomes U+FFFD.
std::string Utf8Of(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace vk
#endif
