// Finding, reading and writing the file of the window's remembered choices.
#include "hosts/window/WindowSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace vk {

namespace {

// A settings file is a few lines; anything much longer is no settings file.
constexpr std::size_t kLargestFile = 65536;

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

std::string SettingsFile::Target(const char* doing) {
  struct stat status {};
  if (lstat(Path().c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return Path();
  char* real = realpath(Path().c_str(), nullptr);
  if (real == nullptr) {
    const int error = errno;
    Warn(std::string("cannot ") + doing + " the window settings " + Path() + ": its link leads nowhere (" +
         std::strerror(error) + ")");
    return "";
  }
  std::string target = real;
  std::free(real);
  return target;
}

std::optional<std::string> SettingsFile::ReadText() {
  const std::string target = Target("read");
  if (target.empty()) return {};
  // Opened without waiting (a named pipe would otherwise hold the start until someone writes to it) and without
  // following a link put there since, then looked at before anything is read.
  const int file = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (file < 0) {
    if (errno != ENOENT) Warn("cannot read the window settings " + Path() + ": " + std::strerror(errno));
    return {};
  }
  struct stat status {};
  std::string text;
  int error = 0;
  if (fstat(file, &status) != 0) {
    error = errno;
  } else if (S_ISDIR(status.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(status.st_mode)) {
    close(file);
    Warn("ignoring the window settings " + Path() + ": not a regular file");
    return {};
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(file, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) error = errno;
      if (got <= 0 || text.size() >= kLargestFile) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(file);
  if (error != 0) {
    Warn("cannot read the window settings " + Path() + ": " + std::strerror(error));
    return {};
  }
  return text;
}

void SettingsFile::WriteText(const std::string& text) {
  const std::string target = Target("write");
  if (target.empty()) return;
  struct stat status {};
  const bool exists = lstat(target.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {
    Warn("leaving the window settings " + Path() + " alone: not a regular file");
    return;
  }
  const std::string folder = target.substr(0, target.rfind('/'));
  // Written aside and renamed over, so that a full disk or a crash never leaves half a file. The temporary is
  // made anew under a name of this run's own: never a file or a link that was there before.
  std::string partial;
  int file = -1;
  if (MakeFolders(folder)) {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
      char suffix[48];
      std::snprintf(suffix, sizeof suffix, ".partial-%ld-%08x", static_cast<long>(getpid()), random());
      partial = target + suffix;
      file = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (file < 0 && errno != EEXIST) break;
    }
  }
  bool written = file >= 0;
  // A file the player keeps private stays so.
  if (written && exists) written = fchmod(file, status.st_mode & 07777) == 0;
  for (std::size_t done = 0; written && done < text.size();) {
    const ssize_t count = write(file, text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) done += static_cast<std::size_t>(count);
    if (count == 0) errno = ENOSPC;
  }
  if (file >= 0) written = close(file) == 0 && written;
  if (written) written = std::rename(partial.c_str(), target.c_str()) == 0;
  if (!written) {
    const int error = errno;
    if (file >= 0) unlink(partial.c_str());
    Warn("cannot write the window settings " + Path() + ": " + std::strerror(error));
  }
}

}  // namespace vk
