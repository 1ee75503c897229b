// The window's remembered choices on Windows, in %APPDATA%\vinhakierukka\window.conf.
#pragma once

#include <optional>
#include <string>

#include "hosts/shell/SettingsStore.h"

namespace vk {

// %APPDATA%\vinhakierukka\window.conf in UTF-8; "" when APPDATA names no absolute folder.
std::string Win32SettingsPath();

// Written to a temporary of this run's own, renamed over the file.
class Win32SettingsFile final : public SettingsStore {
 public:
  explicit Win32SettingsFile(std::string path) : SettingsStore(std::move(path)) {}

 private:
  std::optional<std::string> ReadText() override;
  void WriteText(const std::string& text) override;
};

}  // namespace vk
