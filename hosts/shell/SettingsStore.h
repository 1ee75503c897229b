// The window's remembered choices kept in a small file, on every host.
#pragma once

#include <optional>
#include <string>

#include "hosts/shell/SettingsText.h"

namespace vk {

// Read once, written only when the choices change. Any trouble is told once on stderr as one line, and the
// window goes on with what it has: a missing file is a first start and says nothing. How the file is read and
// written is each system's.
class SettingsStore {
 public:
  explicit SettingsStore(std::string path) : path_(std::move(path)) {}
  virtual ~SettingsStore() = default;

  WindowSettings Load();
  // The file holds `settings`, or stands for them: no write until they change.
  void Assume(const WindowSettings& settings) { saved_ = settings; }
  // Writes `settings` unless the file already holds them.
  void Save(const WindowSettings& settings);

 protected:
  // The file's text; nothing when there is none to read (anything but a missing file warns).
  virtual std::optional<std::string> ReadText() = 0;
  // Puts `text` in the file's place whole, or warns.
  virtual void WriteText(const std::string& text) = 0;
  void Warn(const std::string& message);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::optional<WindowSettings> saved_;
  bool warned_ = false;
};

}  // namespace vk
