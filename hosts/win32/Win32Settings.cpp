// Reading and writing the window settings file on Windows.
#include "hosts/win32/Win32Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hosts/system/NativeFiles.h"
#include "hosts/system/WideText.h"

namespace vk {

namespace {

constexpr std::size_t kLargestFile = 65536;

bool IsAbsolute(const std::string& folder) {
  return folder.size() >= 3 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/');
}

}  // namespace

std::string Win32SettingsPath() {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  const std::string folder = appData != nullptr ? Utf8Of(appData) : "";
  if (!IsAbsolute(folder)) return "";
  return folder + "\\vinhakierukka\\window.conf";
}

WindowSettings Win32SettingsFile::Load() {
  if (path_.empty()) return {};
  std::FILE* file = OpenStream(path_, false);
  if (file == nullptr) {
    if (errno != ENOENT) Warn("cannot read the window settings " + path_ + ": " + std::strerror(errno));
    return {};
  }
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while (text.size() < kLargestFile && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    Warn("cannot read the window settings " + path_);
    return {};
  }
  std::string problem;
  const std::optional<WindowSettings> settings = ParseSettings(text, problem);
  if (!settings) {
    Warn("ignoring the window settings " + path_ + ": " + problem);
    return {};
  }
  saved_ = *settings;
  return *settings;
}

void Win32SettingsFile::Save(const WindowSettings& settings) {
  if (path_.empty() || saved_ == settings) return;
  saved_ = settings;
  const std::string text = FormatSettings(settings);
  const std::string partial = path_ + ".partial-" + std::to_string(ProcessNumber());
  MakeFolder(path_.substr(0, path_.rfind('\\')));
  const int file = CreateNewFile(partial);
  std::size_t done = 0;
  bool written = file >= 0 && WriteAll(file, text.data(), text.size(), done);
  const int error = errno;
  if (file >= 0) CloseFile(file);
  written = written && ReplaceName(partial, path_);
  if (!written) {
    RemoveFile(partial);
    Warn("cannot write the window settings " + path_ + ": " + std::strerror(error));
  }
}

void Win32SettingsFile::Warn(const std::string& message) {
  if (warned_) return;
  warned_ = true;
  std::fprintf(stderr, "vinhakierukka: %s\n", message.c_str());
}

}  // namespace vk
