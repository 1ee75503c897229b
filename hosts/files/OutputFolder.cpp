// The folder a run writes into, opened once, with every name resolved beneath it and never through a link.
#include "hosts/files/OutputFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "hosts/files/OutputName.h"

#if defined(__linux__) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#define VK_HAVE_OPENAT2 1
#endif

#ifndef O_PATH
#define O_PATH 0  // a folder opened to be searched, where the system has no such mode: opened to be read
#endif

namespace vk {
namespace {

constexpr const char* kLink = "a link on the way, which names may not pass";

bool partByPart = false;

// Whether `name` in `folder` is a link, for telling the link from other things that are no folder.
bool IsLink(int folder, const char* name) {
  struct stat status {};
  return fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

std::string Reason(int error) {
  return std::strerror(error);
}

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
  if (folder_ >= 0) close(folder_);
}

FileInFolder::FileInFolder(FileInFolder&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)), file_(std::move(other.file_)) {}

std::string FileInFolder::Blocked(const std::string& name) const {
  struct stat status {};
  if (fstatat(folder_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? std::string() : name + ": " + Reason(errno);
  }
  if (S_ISREG(status.st_mode)) return {};
  if (S_ISLNK(status.st_mode)) return name + " is a link, which names may not pass";
  if (S_ISDIR(status.st_mode)) return name + " is a folder";
  return name + " is not a regular file";
}

OutputFolder::OutputFolder(const std::string& path) {
  descriptor_ = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) openError_ = errno;
}

OutputFolder::~OutputFolder() {
  if (descriptor_ >= 0) close(descriptor_);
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
  if (descriptor_ < 0) {
    why = "cannot open the output folder: " + Reason(openError_);
    return std::nullopt;
  }
  int folder = -1;
#ifdef VK_HAVE_OPENAT2
  static bool kernelResolves = true;
  if (kernelResolves && !partByPart) {
    std::string path = ".";
    for (const std::string& part : split->folders) path += "/" + part;
    folder = OpenBeneath(descriptor_, path);
    if (folder < 0 && (errno == ENOSYS || errno == EPERM || errno == EINVAL)) {
      kernelResolves = false;  // an older kernel, or a sandbox that forbids the call: part by part from now on
    } else if (folder < 0) {
      why = errno == ELOOP || errno == EXDEV ? std::string(kLink) : Reason(errno);
      return std::nullopt;
    } else {
      return FileInFolder(folder, split->file);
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
  return FileInFolder(folder, split->file);
}

}  // namespace vk
