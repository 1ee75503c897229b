// Finding, reading and writing the file of the window's remembered choices.
#include "hosts/window/WindowSettings.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace vk {

namespace {

constexpr int kLargestSide = 32768;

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

std::optional<int> Side(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > kLargestSide) return {};
  return value;
}

// Makes `folder` and the folders above it that are missing.
bool MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string SettingsPath(const char* xdgConfigHome, const char* home) {
  std::string folder;
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    folder = xdgConfigHome;
  } else if (home != nullptr && home[0] == '/') {
    folder = std::string(home) + "/.config";
  } else {
    return "";
  }
  return folder + "/vinhakierukka/window.conf";
}

std::optional<WindowSettings> ParseSettings(std::string_view text, std::string& problem) {
  WindowSettings settings;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    const std::string_view name = Trimmed(line.substr(0, equals));
    const std::string_view value = equals == std::string_view::npos ? "" : Trimmed(line.substr(equals + 1));
    bool understood = false;
    if (name == "fullscreen" || name == "whole-number-scaling") {
      if (const auto yes = YesNo(value)) {
        (name == "fullscreen" ? settings.fullscreen : settings.wholeScale) = *yes;
        understood = true;
      }
    } else if (name == "size") {
      const std::size_t by = value.find('x');
      const auto width = Side(value.substr(0, by));
      const auto height = by == std::string_view::npos ? std::nullopt : Side(value.substr(by + 1));
      if (width && height) {
        settings.width = *width;
        settings.height = *height;
        understood = true;
      }
    }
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
  if (settings.width > 0 && settings.height > 0) {
    text += "size = " + std::to_string(settings.width) + "x" + std::to_string(settings.height) + "\n";
  }
  text += std::string("whole-number-scaling = ") + (settings.wholeScale ? "yes" : "no") + "\n";
  return text;
}

WindowSettings SettingsFile::Load() {
  if (path_.empty()) return {};
  std::FILE* file = std::fopen(path_.c_str(), "rb");
  if (file == nullptr) {
    if (errno != ENOENT) Warn("cannot read the window settings " + path_ + ": " + std::strerror(errno));
    return {};
  }
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  // A settings file is a few lines; anything much longer is no settings file.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 65536) text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) {
    Warn("cannot read the window settings " + path_ + ": " + std::strerror(error));
    return {};
  }
  std::string problem;
  const auto settings = ParseSettings(text, problem);
  if (!settings) {
    Warn("ignoring the window settings " + path_ + ": " + problem);
    return {};
  }
  saved_ = *settings;
  return *settings;
}

void SettingsFile::Save(const WindowSettings& settings) {
  if (path_.empty() || saved_ == settings) return;
  saved_ = settings;
  const std::string partial = path_ + ".partial";
  const std::string text = FormatSettings(settings);
  // Written aside and renamed over, so that a full disk or a crash never leaves half a file.
  std::FILE* file = MakeFolders(path_.substr(0, path_.rfind('/'))) ? std::fopen(partial.c_str(), "wb") : nullptr;
  bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (file != nullptr) written = std::fclose(file) == 0 && written;
  if (written) written = std::rename(partial.c_str(), path_.c_str()) == 0;
  if (!written) {
    const int error = errno;
    std::remove(partial.c_str());
    Warn("cannot write the window settings " + path_ + ": " + std::strerror(error));
  }
}

void SettingsFile::Warn(const std::string& message) {
  if (warned_) return;
  warned_ = true;
  std::fprintf(stderr, "vinhakierukka: %s\n", message.c_str());
}

}  // namespace vk
