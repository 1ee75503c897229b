// Script words as error messages show them: safe on a terminal and of a readable length.
#include "hosts/script/MessageText.h"

#include "platform/Cp437.h"

namespace vk {
namespace {

constexpr std::size_t kShownCharacters = 60;

// A raw byte as \xNN, a character as \uNNNN (more digits where it needs them). By hand: the page has no
// printf.
void AppendEscape(std::string& out, unsigned value, bool byte) {
  out += byte ? "\\x" : "\\u";
  int digits = byte ? 2 : 4;
  while (value >> (4 * digits)) ++digits;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += "0123456789ABCDEF"[(value >> shift) & 15];
}

// Characters that a terminal acts on instead of showing (C0 and C1 controls), and the ones that turn the
// direction of the text shown after them.
bool Unshowable(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

std::string WithEscapes(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t shown = 0;
  while (!text.empty()) {
    if (shown == limit) return out + "…";
    const std::string_view before = text;
    const auto codePoint = DecodeUtf8(text);
    ++shown;
    if (!codePoint) {
      // A byte that starts no character: shown as itself, and the rest read from the next byte.
      AppendEscape(out, static_cast<unsigned char>(before[0]), true);
      text = before.substr(1);
    } else if (*codePoint == '\\') {
      out += "\\\\";
    } else if (*codePoint == '\t') {
      out += "\\t";
    } else if (Unshowable(*codePoint)) {
      AppendEscape(out, *codePoint, *codePoint < 0x80);
    } else {
      AppendUtf8(out, *codePoint);
    }
  }
  return out;
}

}  // namespace

std::string ForMessage(std::string_view text) {
  return WithEscapes(text, kShownCharacters);
}

std::string Escaped(std::string_view text) {
  return WithEscapes(text, std::string_view::npos);
}

}  // namespace vk
