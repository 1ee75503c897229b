// The window's remembered choices on Windows, in %APPDATA%\vinhakierukka\window.conf.
#pragma once

#include <optional>
#include <string>

#include "hosts/shell/SettingsText.h"

namespace vk {

// %APPDATA%\vinhakierukka\window.conf in UTF-8; "" when APPDATA names no absolute folder.
std::string Win32SettingsPath();

// As on Linux: any trouble is told once on stderr as one line and the window goes on with what it has; a
// missing file is a first start and says nothing; a write goes to a temporary of this run's own, renamed over.
class Win32SettingsFile {
 public:
  explicit Win32SettingsFile(std::string path) : path_(std::move(path)) {}

  WindowSettings Load();
  // The file holds `settings`, or stands for them: no write until they change.
  void Assume(const WindowSettings& settings) { saved_ = settings; }
  void Save(const WindowSettings& settings);

 private:
  void Warn(const std::string& message);

  std::string path_;
  std::optional<WindowSettings> saved_;
  bool warned_ = false;
};

}  // namespace vk
