// The window's remembered choices: full screen or not, its size, whole-number scaling; kept in a small file.
#pragma once

#include <optional>
#include <string>

#include "hosts/shell/SettingsStore.h"

namespace vk {

// $XDG_CONFIG_HOME/vinhakierukka/window.conf, or ~/.config/vinhakierukka/window.conf when XDG_CONFIG_HOME is unset,
// empty or relative; "" when neither gives an absolute folder.
std::string SettingsPath(const char* xdgConfigHome, const char* home);

// Reads and writes the file at `path`. Any trouble is told once on stderr as one line, and the window goes on
// with what it has: a missing file is a first start and says nothing. Only a regular file is read, and only a
// regular file (or none) is written over, through a temporary of this run's own renamed into its place. A
// `path` that is a symbolic link (into a dotfiles folder, say) stays one: the file it leads to is read and
// written in the same way, in that file's own folder.
class SettingsFile final : public SettingsStore {
 public:
  explicit SettingsFile(std::string path) : SettingsStore(std::move(path)) {}

 private:
  std::optional<std::string> ReadText() override;
  void WriteText(const std::string& text) override;
  // The file the path stands for: itself, or where its link leads. Empty (with a warning) when it cannot say.
  std::string Target(const char* doing);
};

}  // namespace vk
