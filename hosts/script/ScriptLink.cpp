// Scripts in links: base64url, then zlib's raw inflate, counted against the script limits.
#include "hosts/script/ScriptLink.h"

#include <array>
#include <cstdint>

#ifdef VK_HAVE_ZLIB
#include <zlib.h>
#endif

namespace vk {
namespace {

// Finds the marker in a link, turns the base64url text after it into bytes, inflates those and
// hands the resulting text to the script parser. Each stage must succeed before the next begins,
// and a failure throws ScriptError with status 2. The inflated text is held to the script size
// limit while it grows, so the compressed length alone decides nothing.
constexpr std::string_view kMarker = "#watch=";
constexpr const char* kName = "link";

[[noreturn]] void Fail(const std::string& why) {
  throw ScriptError{2, std::string(kName) + ": " + why};
}

// RFC 4648's URL and file name alphabet, without padding; anything after the data (another parameter of the
// fragment) ends it.
std::string DecodeBase64Url(std::string_view text) {
  const std::size_t end = text.find_first_of("&#");
  if (end != std::string_view::npos) text = text.substr(0, end);
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  // How many low bits of `bits` are not yet written out. "TWE" adds 6 bits three times: after W
  // there are 12, so byte 77 ('M') leaves 4; after E there are 10, so byte 97 ('a') leaves 2.
  int count = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    if (c >= '0' && c <= '9') value = c - '0' + 52;
    if (c == '-') value = 62;
    if (c == '_') value = 63;
    if (value < 0) Fail("the link is not base64url after #watch=");
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<char>(bits >> count & 0xFF));
    }
  }
  // Two or four bits left over only fill up the last character; six mean a lone last character,
  // which cannot make a byte.
  if (count >= 6) Fail("the link is not base64url after #watch=");  // one character too many
  return bytes;
}

}  // namespace

bool IsScriptLink(std::string_view text) {
  return text.find(kMarker) != std::string_view::npos;
}

std::string InflateScriptLink(std::string_view link) {
  const std::size_t at = link.find(kMarker);
  if (at == std::string_view::npos) Fail("not a link: it holds no #watch=");
  const std::string deflated = DecodeBase64Url(link.substr(at + kMarker.size()));
#ifdef VK_HAVE_ZLIB
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) Fail("cannot inflate the link");
  // Declared only once inflateInit2 has succeeded, so the stream is released on the return and on
  // every Fail below, which throws.
  struct Ender {
    z_stream& stream;
    ~Ender() { inflateEnd(&stream); }
  } ender{stream};
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  stream.avail_in = static_cast<uInt>(deflated.size());
  std::string text;
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = static_cast<uInt>(buffer.size());
    const int result = inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) Fail("the link holds no whole raw DEFLATE stream");
    const std::size_t produced = buffer.size() - stream.avail_out;
    // Stopped at the limit: a short link cannot inflate into more than a script may hold.
    if (text.size() + produced > kScriptSizeLimit) {
      Fail("the script is larger than " + std::to_string(kScriptSizeLimit >> 20) + " MiB, the most a script may hold");
    }
    text.append(buffer.data(), produced);
    if (result == Z_STREAM_END) break;
    if (produced == 0 && stream.avail_in == 0) Fail("the link holds no whole raw DEFLATE stream");
  }
  return text;
#else
  Fail("links are not read in this build");
#endif
}

Script ReadScriptLink(std::string_view link) {
  return ParseScript(InflateScriptLink(link), kName);
}

}  // namespace vk
