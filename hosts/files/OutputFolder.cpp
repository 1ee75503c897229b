// The folder a run writes into, opened once, with every name resolved beneath it and never through a link.
#include "hosts/files/OutputFolder.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "hosts/files/OutputName.h"

#ifdef _WIN32
#include "hosts/system/NativeFiles.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(__linux__) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#define VK_HAVE_OPENAT2 1
#endif

#if !defined(_WIN32) && !defined(O_PATH)
#define O_PATH 0  // a folder opened to be searched, where the system has no such mode: opened to be read
#endif

namespace vk {
namespace {

constexpr const char* kLink = "a link on the way, which names may not pass";

bool partByPart = false;

std::string Reason(int error) {
  return std::strerror(error);
}

#ifndef _WIN32
// Whether `name` in `folder` is a link, for telling the link from other things that are no folder.
bool IsLink(int folder, const char* name) {
  struct stat status {};
  return fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}
#endif

#ifdef VK_HAVE_OPENAT2
// The folder `path` beneath `root` in one step, the kernel refusing any link and any way out; -1 with errno, and
// ENOSYS where the kernel (or a sandbox) has no such call.
int OpenBeneath(int root, const std::string& path) {
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  for (int attempt = 0;; ++attempt) {
    const long opened = syscall(SYS_openat2, root, path.c_str(), &how, sizeof how);
    // EAGAIN: a rename elsewhere in the tree while resolving; asked again, a few times.
    if (opened >= 0 || errno != EAGAIN || attempt == 8) return static_cast<int>(opened);
  }
}
#endif

}  // namespace

FileInFolder::~FileInFolder() {
#ifndef _WIN32
  if (folder_ >= 0) close(folder_);
#endif
}

FileInFolder::FileInFolder(FileInFolder&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)), path_(std::move(other.path_)), file_(std::move(other.file_)) {}

std::string FileInFolder::Blocked(const std::string& name) const {
#ifdef _WIN32
  // Only a folder is told apart here, where the system's calls take paths.
  const int descriptor = OpenToRead(path_ + "/" + name);
  if (descriptor >= 0) CloseFile(descriptor);
  return descriptor < 0 && errno == EISDIR ? name + " is a folder" : std::string();
#else
  struct stat status {};
  if (fstatat(folder_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? std::string() : name + ": " + Reason(errno);
  }
  if (S_ISREG(status.st_mode)) return {};
  if (S_ISLNK(status.st_mode)) return name + " is a link, which names may not pass";
  if (S_ISDIR(status.st_mode)) return name + " is a folder";
  return name + " is not a regular file";
#endif
}

OutputFolder::OutputFolder(const std::string& path) : path_(path) {
#ifdef _WIN32
  // Known by its path, resolved: what each name's folder must resolve to, part for part.
  const std::string resolved = ResolvedPath(path);
  if (resolved.empty()) openError_ = errno;
#else
  descriptor_ = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) openError_ = errno;
#endif
}

OutputFolder::~OutputFolder() {
#ifndef _WIN32
  if (descriptor_ >= 0) close(descriptor_);
#endif
}

void OutputFolder::ResolvePartByPart(bool always) {
  partByPart = always;
}

std::optional<FileInFolder> OutputFolder::Find(std::string_view name, std::string& why) const {
  const std::optional<OutputName> split = SplitOutputName(name, why);
  if (!split) {
    why = "the name " + why;
    return std::nullopt;
  }
  if (openError_ != 0) {
    why = "cannot open the output folder: " + Reason(openError_);
    return std::nullopt;
  }
  std::string path = path_;
  for (const std::string& part : split->folders) path += "/" + part;
#ifdef _WIN32
  // Without calls relative to an open folder: the name's folder must resolve to the output folder's own path
  // and its parts, which a link or junction on the way would change.
  std::string expected = ResolvedPath(path_);
  for (const std::string& part : split->folders) expected += "/" + part;
  const std::string resolved = ResolvedPath(path);
  if (resolved.empty()) {
    why = Reason(errno);
    return std::nullopt;
  }
  if (resolved != expected) {
    why = kLink;
    return std::nullopt;
  }
  return FileInFolder(-1, path, split->file);
#else
  int folder = -1;
#ifdef VK_HAVE_OPENAT2
  static bool kernelResolves = true;
  if (kernelResolves && !partByPart) {
    std::string beneath = ".";
    for (const std::string& part : split->folders) beneath += "/" + part;
    folder = OpenBeneath(descriptor_, beneath);
    if (folder < 0 && (errno == ENOSYS || errno == EPERM || errno == EINVAL)) {
      kernelResolves = false;  // an older kernel, or a sandbox that forbids the call: part by part from now on
    } else if (folder < 0) {
      why = errno == ELOOP || errno == EXDEV ? std::string(kLink) : Reason(errno);
      return std::nullopt;
    } else {
      return FileInFolder(folder, path, split->file);
    }
  }
#endif
  // One part at a time, each opened beneath the last and never followed if it is a link.
  folder = fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
  if (folder < 0) {
    why = Reason(errno);
    return std::nullopt;
  }
  for (const std::string& part : split->folders) {
    const int next = openat(folder, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    if (next < 0) {
      why = error == ELOOP || IsLink(folder, part.c_str()) ? std::string(kLink) : Reason(error);
      close(folder);
      return std::nullopt;
    }
    close(folder);
    folder = next;
  }
  return FileInFolder(folder, path, split->file);
#endif
}

}  // namespace vk
