// Code page 437: the screen's character set, and its conversion from and to UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

// The Unicode code point that a code page 437 character shows (NUL shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t character);
// The code page 437 character for a code point, if it has one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

// Takes one character from the front of non-empty UTF-8 text as code page 437: ASCII stands for itself,
// control characters included; a character the code page lacks, or a malformed byte, becomes '?'.
std::uint8_t TakeCp437BeyondAscii(std::string_view& utf8);
inline std::uint8_t TakeCp437(std::string_view& utf8) {
  // Inline for the ASCII that most printed text is: the status line is printed on every tick.
  const auto lead = static_cast<std::uint8_t>(utf8.front());
  if (lead >= 0x80) return TakeCp437BeyondAscii(utf8);
  utf8.remove_prefix(1);
  return lead;
}
// UTF-8 text to code page 437 bytes, character by character as TakeCp437.
std::string Utf8ToCp437(std::string_view utf8);
std::string Cp437ToUtf8(std::string_view cp437);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);
// Decodes one code point from the front of `utf8`, advancing it; nullopt on malformed input.
std::optional<char32_t> DecodeUtf8(std::string_view& utf8);

}  // namespace vk
