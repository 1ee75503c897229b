// The file a recording is written to, a line at a time, so that a session cut short leaves a valid script.
#include "hosts/record/RecordingFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "hosts/system/LocalTime.h"
#include "hosts/system/NativeFiles.h"

namespace vk {

namespace {

std::string Taken(const std::string& path) {
  return "the recording " + path + " is being written by another session";
}

}  // namespace

std::unique_ptr<RecordingFile> RecordingFile::Open(const std::string& path, const std::string& version, bool replace,
                                                   std::string& error) {
  const auto fail = [&](int cause) {
    error = "cannot create the recording " + path + ": " + std::strerror(cause);
    return nullptr;
  };
  // A second session on a recording under way would interleave its lines with the first's (and empty the file
  // under it): the session that holds the file's lock is the only one to write it.
  int descriptor = CreateNewFile(path);
  if (descriptor >= 0) {
    if (!LockAlone(descriptor)) {
      // Another session took the new file between its making and this lock: it is that session's now.
      CloseFile(descriptor);
      error = Taken(path);
      return nullptr;
    }
    return std::unique_ptr<RecordingFile>(new RecordingFile(descriptor, path, version, true, false));
  }
  if (errno != EEXIST) return fail(errno);
  // Not waiting for a reader of a named pipe that has none: that is refused at once, as any other failure.
  bool regular = false;
  descriptor = OpenExistingToWrite(path, regular);
  const int cause = errno;
  if (regular && descriptor >= 0 && !LockAlone(descriptor)) {
    CloseFile(descriptor);
    error = Taken(path);
    return nullptr;
  }
  if (regular && !replace) {
    if (descriptor >= 0) CloseFile(descriptor);
    error = "the recording " + path + " exists already; give --replace to write over it";
    return nullptr;
  }
  if (descriptor < 0 && cause == ENXIO) {
    error = "cannot write the recording " + path + ": the pipe has no reader";
    return nullptr;
  }
  if (descriptor < 0) return fail(cause);
  return std::unique_ptr<RecordingFile>(new RecordingFile(descriptor, path, version, false, regular));
}

RecordingFile::~RecordingFile() {
  if (!backlog_.empty() && !Drain(1000) && !failed_) {
    std::fprintf(stderr, "vinhakierukka: the recording %s ends %zu bytes short: its reader took nothing for a second\n",
                 path_.c_str(), backlog_.size());
  }
  if (created_ && !started_) RemoveFile(path_);
  CloseFile(descriptor_);
}

bool RecordingFile::WriteLine(const std::string& line) {
  if (failed_) return false;
  if (!started_) {
    // The session is under way: only now does the file give up what it held.
    started_ = true;
    if (truncate_ && !CutFile(descriptor_, 0)) {
      Stop(std::strerror(errno));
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
  const std::string text = line + '\n';
  if (!backlog_.empty()) {
    // Behind already: the line waits its turn after the rest.
    backlog_ += text;
    if (Drain(0) || failed_) return !failed_;
    if (backlog_.size() > kBacklogLimit) {
      Stop("its reader is not reading (1 MiB waiting)");
      return false;
    }
    return true;
  }
  // Written without a buffer of our own, so that nothing of a failed line is left to be written at the close.
  std::size_t done = 0;
  while (done < text.size()) {
    const long count = WriteSome(descriptor_, text.data() + done, text.size() - done);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      backlog_ = text.substr(done);  // a pipe that is full for now
      return true;
    }
    if (count <= 0) {
      const int cause = count < 0 ? errno : ENOSPC;
      // A full disk takes part of a line: cut it off, so that the file stays a script that replays. If even that
      // fails (a pipe), there is nothing more to be done.
      if (done > 0) CutFile(descriptor_, whole_);
      Stop(std::strerror(cause));
      errno = cause;
      return false;
    }
    done += static_cast<std::size_t>(count);
  }
  whole_ += static_cast<std::int64_t>(text.size());
  return true;
}

bool RecordingFile::Drain(int patienceMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
  while (!backlog_.empty() && !failed_) {
    const long count = WriteSome(descriptor_, backlog_.data(), backlog_.size());
    if (count > 0) {
      backlog_.erase(0, static_cast<std::size_t>(count));
      continue;
    }
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      AwaitWritable(descriptor_, static_cast<int>(left.count()));
      continue;
    }
    Stop(std::strerror(count < 0 ? errno : ENOSPC));
  }
  return !failed_;
}

void RecordingFile::Stop(const std::string& reason) {
  failed_ = true;
  backlog_.clear();
  std::fprintf(stderr, "vinhakierukka: the recording %s stopped: %s; the game goes on\n", path_.c_str(),
               reason.c_str());
}

}  // namespace vk
