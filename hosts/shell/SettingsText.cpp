// The text of the window settings file: read line by line, written whole.
#include "hosts/shell/SettingsText.h"

#include <algorithm>
#include <charconv>

namespace vk {

namespace {

// The result is a view into the caller's text, not a copy. A trailing '\r' goes too, so a file
// with CRLF line ends reads the same as one with LF.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

std::optional<bool> YesNo(std::string_view value) {
  if (value == "yes") return true;
  if (value == "no") return false;
  return std::nullopt;
}

// The number must fill the whole text: "640 " and "+640" are refused, as are 0 and negatives. 9000
// comes back as 8192, but a number too large for an int is an error and is not capped.
std::optional<int> Side(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return {};
  return std::min(value, kLargestRememberedSide);
}

}  // namespace

std::optional<WindowSettings> ParseSettings(std::string_view text, std::string& problem) {
  WindowSettings settings;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // The last line may lack its newline; the rest of the text is then consumed, which ends the
    // loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    const std::string_view name = Trimmed(line.substr(0, equals));
    // A line without '=' gets an empty value, which neither YesNo nor Side accepts, so it ends as
    // not understood.
    const std::string_view value = equals == std::string_view::npos ? "" : Trimmed(line.substr(equals + 1));
    bool understood = false;
    if (name == "fullscreen" || name == "whole-number-scaling") {
      if (const auto yes = YesNo(value)) {
        (name == "fullscreen" ? settings.fullscreen : settings.wholeScale) = *yes;
        understood = true;
      }
    } else if (name == "size") {
      // For "1280x720" `by` is 4, giving Side("1280") and Side("720"). The halves are not trimmed,
      // so "1280 x 720" is refused.
      const std::size_t by = value.find('x');
      const auto width = Side(value.substr(0, by));
      const auto height = by == std::string_view::npos ? std::nullopt : Side(value.substr(by + 1));
      if (width && height) {
        settings.width = *width;
        settings.height = *height;
        understood = true;
      }
    }
    // An unknown name lands here as well as a bad value. One such line discards everything read so
    // far; a repeated name is no error, and its last value stands.
    if (!understood) {
      problem = "line " + std::to_string(lineNumber) + " is not understood";
      return std::nullopt;
    }
  }
  return settings;
}

std::string FormatSettings(const WindowSettings& settings) {
  std::string text = "# The game's window as last left; the game writes this file when its choices change.\n";
  text += std::string("fullscreen = ") + (settings.fullscreen ? "yes" : "no") + "\n";
  // A size not yet known is left out, since ParseSettings would refuse "0x0" and with it the whole
  // file.
  if (settings.width > 0 && settings.height > 0) {
    text += "size = " + std::to_string(std::min(settings.width, kLargestRememberedSide)) + "x" +
            std::to_string(std::min(settings.height, kLargestRememberedSide)) + "\n";
  }
  text += std::string("whole-number-scaling = ") + (settings.wholeScale ? "yes" : "no") + "\n";
  return text;
}

}  // namespace vk
