// The file a recording is written to, a line at a time, so that a session cut short leaves a valid script.
#include "hosts/record/RecordingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "hosts/system/LocalTime.h"
#include "hosts/system/NativeFiles.h"

namespace vk {

std::unique_ptr<RecordingFile> RecordingFile::Open(const std::string& path, const std::string& version, bool replace,
                                                   std::string& error) {
  const auto fail = [&](int cause) {
    error = "cannot create the recording " + path + ": " + std::strerror(cause);
    return nullptr;
  };
  int descriptor = CreateNewFile(path);
  if (descriptor >= 0) return std::unique_ptr<RecordingFile>(new RecordingFile(descriptor, path, version, true, false));
  if (errno != EEXIST) return fail(errno);
  // Not waiting for a reader of a named pipe that has none: that is refused at once, as any other failure.
  bool regular = false;
  descriptor = OpenExistingToWrite(path, regular);
  if (regular && !replace) {
    if (descriptor >= 0) CloseFile(descriptor);
    error = "the recording " + path + " exists already; give --replace to write over it";
    return nullptr;
  }
  if (descriptor < 0 && errno == ENXIO) {
    error = "cannot write the recording " + path + ": the pipe has no reader";
    return nullptr;
  }
  if (descriptor < 0) return fail(errno);
  return std::unique_ptr<RecordingFile>(new RecordingFile(descriptor, path, version, false, regular));
}

RecordingFile::~RecordingFile() {
  CloseFile(descriptor_);
  if (created_ && !started_) RemoveFile(path_);
}

bool RecordingFile::WriteLine(const std::string& line) {
  if (failed_) return false;
  if (!started_) {
    // The session is under way: only now does the file give up what it held.
    started_ = true;
    if (truncate_ && !CutFile(descriptor_, 0)) {
      const int cause = errno;
      failed_ = true;
      std::fprintf(stderr, "vinhakierukka: the recording %s stopped: %s; the game goes on\n", path_.c_str(),
                   std::strerror(cause));
      return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    LocalTime(now, local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    if (!WriteWhole("# A session of vinhakierukka " + version_ + ", recorded " + date + ".") ||
        !WriteWhole("# Replay it with: vinhakierukka --script FILE, or watch it with --watch FILE.")) {
      return false;
    }
  }
  return WriteWhole(line);
}

bool RecordingFile::WriteWhole(const std::string& line) {
  if (failed_) return false;
  // Written without a buffer of our own, so that nothing of a failed line is left to be written at the close.
  const std::string text = line + '\n';
  std::size_t done = 0;
  if (!WriteAll(descriptor_, text.data(), text.size(), done)) {
    const int cause = errno;
    failed_ = true;
    // A full disk takes part of a line: cut it off, so that the file stays a script that replays. If even that
    // fails (a pipe), there is nothing more to be done.
    if (done > 0) CutFile(descriptor_, whole_);
    std::fprintf(stderr, "vinhakierukka: the recording %s stopped: %s; the game goes on\n", path_.c_str(),
                 std::strerror(cause));
    errno = cause;
    return false;
  }
  whole_ += static_cast<std::int64_t>(text.size());
  return true;
}

}  // namespace vk
