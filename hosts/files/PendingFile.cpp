// A file written whole under a temporary name of its own and renamed to its name only then.
#include "hosts/files/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat
#include <utility>

namespace vk {
namespace {

// Temporaries are numbered through the whole run, so that no two share a name, and one left by an earlier run
// of the same process number is stepped over.
std::uint64_t temporaries = 0;

std::string TemporaryName(const std::string& file) {
  return file + ".partial-" + std::to_string(getpid()) + "-" + std::to_string(temporaries++);
}

bool Exists(int folder, const std::string& name) {
  struct stat status {};
  return fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

PendingFile::PendingFile(int folder, std::string file) : folder_(folder), file_(std::move(file)) {
  for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
    temporary_ = TemporaryName(file_);
    // Known to the signal handler before it exists, so that no moment leaves it behind.
    cleanup_ = RemoveOnSignal(folder_, temporary_.c_str());
    // O_EXCL and O_NOFOLLOW: never through a link or over a file that is there already.
    descriptor_ = openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) break;
    const int error = errno;
    Forget();
    errno = error;
    if (error != EEXIST) break;
  }
  created_ = descriptor_ >= 0;
}

PendingFile::~PendingFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (created_ && !committed_) unlinkat(folder_, temporary_.c_str(), 0);
  Forget();
}

void PendingFile::Forget() {
  ForgetOnSignal(std::exchange(cleanup_, 0));
}

int PendingFile::TakeDescriptor() {
  return std::exchange(descriptor_, -1);
}

bool PendingFile::Write(const std::string& contents) {
  const int descriptor = TakeDescriptor();
  if (descriptor < 0) return false;
  std::size_t done = 0;
  bool good = true;
  while (good && done < contents.size()) {
    const ssize_t count = write(descriptor, contents.data() + done, contents.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count == 0) errno = ENOSPC;
    good = count > 0;
    if (good) done += static_cast<std::size_t>(count);
  }
  const int cause = errno;
  if (close(descriptor) != 0)
    good = false;
  else
    errno = cause;
  return good;
}

std::uint64_t PendingFile::Bytes() const {
  struct stat status {};
  const std::string& name = committed_ ? file_ : temporary_;
  if (fstatat(folder_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return 0;
  return static_cast<std::uint64_t>(status.st_size);
}

bool PendingFile::Commit() {
  if (!created_) return false;
  committed_ = renameat(folder_, temporary_.c_str(), folder_, file_.c_str()) == 0;
  if (committed_) Forget();
  return committed_;
}

bool CommitPair(PendingFile& first, PendingFile& second) {
  if (!first.created_ || !second.created_) return false;
  const int folder = first.folder_;
  // Undone on a signal from here until both have their names: the first file put back as it was.
  std::string kept;
  CleanupEntry undo = 0;
  const bool existed = Exists(folder, first.file_);
  if (existed) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      kept = TemporaryName(first.file_);
      undo = RestoreOnSignal(folder, kept.c_str(), first.file_.c_str());
      if (linkat(folder, first.file_.c_str(), folder, kept.c_str(), 0) == 0) break;
      const int error = errno;
      ForgetOnSignal(std::exchange(undo, 0));
      kept.clear();
      if (error != EEXIST) break;  // a filesystem without second links: a failure below loses the old file
    }
  }
  // With nothing there before, removing the name undoes the first; before its rename, that removes nothing.
  if (!existed) undo = RemoveOnSignal(folder, first.file_.c_str());
  const auto dropKept = [&] {
    ForgetOnSignal(std::exchange(undo, 0));
    if (!kept.empty()) unlinkat(folder, kept.c_str(), 0);
  };
  if (!first.Commit()) {
    const int error = errno;
    dropKept();
    errno = error;
    return false;
  }
  if (existed && kept.empty()) undo = RemoveOnSignal(folder, first.file_.c_str());
  if (!second.Commit()) {
    const int error = errno;
    if (!kept.empty())
      renameat(folder, kept.c_str(), folder, first.file_.c_str());
    else
      unlinkat(folder, first.file_.c_str(), 0);
    dropKept();
    errno = error;
    return false;
  }
  dropKept();
  return true;
}

}  // namespace vk
