// The window's remembered choices kept in a small file, on every host.
#include "hosts/shell/SettingsStore.h"

#include <cstdio>

namespace vk {

// Parses the stored text on loading and formats the choices on saving, keeping the last known ones
// in saved_; unreadable or bad text gives default settings.
WindowSettings SettingsStore::Load() {
  if (path_.empty()) return {};
  const std::optional<std::string> text = ReadText();
  if (!text) return {};
  std::string problem;
  const std::optional<WindowSettings> settings = ParseSettings(*text, problem);
  if (!settings) {
    Warn("ignoring the window settings " + path_ + ": " + problem);
    return {};
  }
  saved_ = *settings;
  return *settings;
}

void SettingsStore::Save(const WindowSettings& settings) {
  // Until a load succeeds or Assume is called, saved_ is empty and equals no settings, so the
  // first save writes.
  if (path_.empty() || saved_ == settings) return;
  saved_ = settings;
  WriteText(FormatSettings(settings));
}

void SettingsStore::Warn(const std::string& message) {
  if (warned_) return;
  warned_ = true;
  std::fprintf(stderr, "vinhakierukka: %s\n", message.c_str());
}

}  // namespace vk
