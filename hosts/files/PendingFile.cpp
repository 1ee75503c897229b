// A file written whole under a temporary name of its own and renamed to its name only then.
#include "hosts/files/PendingFile.h"

#include <cerrno>
#include <cstdio>  // renameat
#include <utility>

#include "hosts/system/NativeFiles.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vk {
namespace {

// Temporaries are numbered through the whole run, so that no two share a name, and one left by an earlier run
// of the same process number is stepped over.
std::uint64_t temporaries = 0;

std::string TemporaryName(const std::string& file) {
  return file + ".partial-" + std::to_string(ProcessNumber()) + "-" + std::to_string(temporaries++);
}

// The calls on a name in one folder: relative to its open descriptor, or where the system has no such calls
// (Windows), by the folder's path and with no second links.
#ifdef _WIN32
struct Folder {
  int descriptor;
  const std::string& path;
  std::string Of(const std::string& name) const { return path + "/" + name; }
  int Create(const std::string& name) const { return CreateNewFile(Of(name)); }
  bool Rename(const std::string& from, const std::string& to) const { return ReplaceName(Of(from), Of(to)); }
  void Remove(const std::string& name) const { RemoveFile(Of(name)); }
  bool Link(const std::string&, const std::string&) const {
    errno = EPERM;
    return false;
  }
  bool Exists(const std::string& name) const {
    const int descriptor = OpenToRead(Of(name));
    if (descriptor >= 0) CloseFile(descriptor);
    return descriptor >= 0;
  }
  std::uint64_t Size(const std::string& name) const {
    std::FILE* file = OpenStream(Of(name), false);
    if (!file) return 0;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    return size > 0 ? static_cast<std::uint64_t>(size) : 0;
  }
};
#else
struct Folder {
  int descriptor;
  const std::string& path;
  int Create(const std::string& name) const {
    // O_EXCL and O_NOFOLLOW: never through a link or over a file that is there already.
    return openat(descriptor, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  }
  bool Rename(const std::string& from, const std::string& to) const {
    return renameat(descriptor, from.c_str(), descriptor, to.c_str()) == 0;
  }
  void Remove(const std::string& name) const { unlinkat(descriptor, name.c_str(), 0); }
  bool Link(const std::string& from, const std::string& to) const {
    return linkat(descriptor, from.c_str(), descriptor, to.c_str(), 0) == 0;
  }
  bool Exists(const std::string& name) const {
    struct stat status {};
    return fstatat(descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
  }
  std::uint64_t Size(const std::string& name) const {
    struct stat status {};
    if (fstatat(descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return 0;
    return static_cast<std::uint64_t>(status.st_size);
  }
};
#endif

}  // namespace

PendingFile::PendingFile(const FileInFolder& place, std::string file)
    : folder_(place.Folder()), folderPath_(place.Path()), file_(std::move(file)) {
  const Folder folder{folder_, folderPath_};
  for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
    temporary_ = TemporaryName(file_);
    // Known to the signal handler before it exists, so that no moment leaves it behind.
    cleanup_ = RemoveOnSignal(folder_, temporary_.c_str());
    descriptor_ = folder.Create(temporary_);
    if (descriptor_ >= 0) break;
    const int error = errno;
    Forget();
    errno = error;
    if (error != EEXIST) break;
  }
  created_ = descriptor_ >= 0;
}

PendingFile::~PendingFile() {
  if (descriptor_ >= 0) CloseFile(descriptor_);
  if (created_ && !committed_) Folder{folder_, folderPath_}.Remove(temporary_);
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
  const bool good = WriteAll(descriptor, contents.data(), contents.size(), done);
  const int cause = errno;
  CloseFile(descriptor);
  errno = cause;
  return good;
}

std::uint64_t PendingFile::Bytes() const {
  return Folder{folder_, folderPath_}.Size(committed_ ? file_ : temporary_);
}

bool PendingFile::Commit() {
  if (!created_) return false;
  committed_ = Folder{folder_, folderPath_}.Rename(temporary_, file_);
  if (committed_) Forget();
  return committed_;
}

bool CommitPair(PendingFile& first, PendingFile& second) {
  if (!first.created_ || !second.created_) return false;
  const Folder folder{first.folder_, first.folderPath_};
  const int descriptor = first.folder_;
  // Undone on a signal from here until both have their names: the first file put back as it was.
  std::string kept;
  CleanupEntry undo = 0;
  const bool existed = folder.Exists(first.file_);
  if (existed) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      kept = TemporaryName(first.file_);
      undo = RestoreOnSignal(descriptor, kept.c_str(), first.file_.c_str());
      if (folder.Link(first.file_, kept)) break;
      const int error = errno;
      ForgetOnSignal(std::exchange(undo, 0));
      kept.clear();
      if (error != EEXIST) break;  // a filesystem without second links: a failure below loses the old file
    }
  }
  // With nothing there before, removing the name undoes the first; before its rename, that removes nothing.
  if (!existed) undo = RemoveOnSignal(descriptor, first.file_.c_str());
  const auto dropKept = [&] {
    ForgetOnSignal(std::exchange(undo, 0));
    if (!kept.empty()) folder.Remove(kept);
  };
  if (!first.Commit()) {
    const int error = errno;
    dropKept();
    errno = error;
    return false;
  }
  if (existed && kept.empty()) undo = RemoveOnSignal(descriptor, first.file_.c_str());
  if (!second.Commit()) {
    const int error = errno;
    if (!kept.empty())
      folder.Rename(kept, first.file_);
    else
      folder.Remove(first.file_);
    dropKept();
    errno = error;
    return false;
  }
  dropKept();
  return true;
}

}  // namespace vk
