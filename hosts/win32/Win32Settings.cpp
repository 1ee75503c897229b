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

// ReadText checks this before each read of up to 4096 bytes, so it stops after 16 full ones and a
// longer file is cut there.
constexpr std::size_t kLargestFile = 65536;

// Wants a drive and a separator: "C:\x" and "C:/x" pass, while "C:x", relative to that drive's
// current folder, and "\\server\share" do not.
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

std::optional<std::string> Win32SettingsFile::ReadText() {
  std::FILE* file = OpenStream(Path(), false);
  if (file == nullptr) {
    // No file yet is the ordinary first run, so it gives no value and no warning.
    if (errno != ENOENT) Warn("cannot read the window settings " + Path() + ": " + std::strerror(errno));
    return {};
  }
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while (text.size() < kLargestFile && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  // A read of 0 bytes means either the end or an error; only the stream can tell which, so it is
  // asked before closing.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    Warn("cannot read the window settings " + Path());
    return {};
  }
  return text;
}

void Win32SettingsFile::WriteText(const std::string& text) {
  // The process number keeps two running programs from writing into the same temporary.
  const std::string partial = Path() + ".partial-" + std::to_string(ProcessNumber());
  MakeFolder(Path().substr(0, Path().rfind('\\')));
  const int file = CreateNewFile(partial);
  std::size_t done = 0;
  bool written = file >= 0 && WriteAll(file, text.data(), text.size(), done);
  const int error = errno;
  if (file >= 0) CloseFile(file);
  // Renamed only when fully written and closed, so a failed write leaves the earlier settings as
  // they were.
  written = written && ReplaceName(partial, Path());
  if (!written) {
    RemoveFile(partial);
    Warn("cannot write the window settings " + Path() + ": " + std::strerror(error));
  }
}

}  // namespace vk
