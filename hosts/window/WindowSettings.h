// The window's remembered choices: full screen or not, its size, whole-number scaling; kept in a small file.
#pragma once

#include <optional>
#include <string>

#include "hosts/shell/SettingsText.h"

namespace vk {

// $XDG_CONFIG_HOME/vinhakierukka/window.conf, or ~/.config/vinhakierukka/window.conf when XDG_CONFIG_HOME is unset,
// empty or relative; "" when neither gives an absolute folder.
std::string SettingsPath(const char* xdgConfigHome, const char* home);

// Reads and writes the file at `path`. Any trouble is told once on stderr as one line, and the window goes on
// with what it has: a missing file is a first start and says nothing. Only a regular file is read, and only a
// regular file (or none) is written over, through a temporary of this run's own renamed into its place. A
// `path` that is a symbolic link (into a dotfiles folder, say) stays one: the file it leads to is read and
// written in the same way, in that file's own folder.
class SettingsFile {
 public:
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}

  WindowSettings Load();
  // The file holds `settings`, or stands for them: no write until they change.
  void Assume(const WindowSettings& settings) { saved_ = settings; }
  // Writes `settings` unless the file already holds them; the folders are made as needed.
  void Save(const WindowSettings& settings);

 private:
  void Warn(const std::string& message);
  // The file `path_` stands for: itself, or where its link leads. Empty (with a warning) when it cannot say.
  std::string Target(const char* doing);

  std::string path_;
  std::optional<WindowSettings> saved_;
  bool warned_ = false;
};

}  // namespace vk
