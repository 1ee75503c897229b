// The file a recording is written to, a line at a time, so that a session cut short leaves a valid script.
#include "hosts/record/RecordingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "hosts/record/SessionRecorder.h"

namespace vk {

std::unique_ptr<RecordingFile> RecordingFile::Create(const std::string& path, const std::string& version,
                                                     std::string& error) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    error = "cannot create the recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<RecordingFile> recording(new RecordingFile(descriptor, path));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
  for (const std::string& line : RecordingHeader(version, date)) {
    if (!recording->WriteLine(line)) {
      error = "cannot write the recording " + path + ": " + std::strerror(errno);
      return nullptr;
    }
  }
  recording->reportFailure_ = true;
  return recording;
}

RecordingFile::~RecordingFile() {
  close(descriptor_);
}

bool RecordingFile::WriteLine(const std::string& line) {
  if (failed_) return false;
  // Written without a buffer of our own, so that nothing of a failed line is left to be written at the close.
  const std::string text = line + '\n';
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = write(descriptor_, text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      const int cause = count < 0 ? errno : ENOSPC;
      failed_ = true;
      // A full disk takes part of a line: cut it off, so that the file stays a script that replays.
      if (done > 0) {
        const int cut = ftruncate(descriptor_, whole_);
        static_cast<void>(cut);  // if even that fails, there is nothing more to be done
      }
      if (reportFailure_) {
        std::fprintf(stderr, "vinhakierukka: the recording %s stopped: %s; the game goes on\n", path_.c_str(),
                     std::strerror(cause));
      }
      errno = cause;
      return false;
    }
    done += static_cast<std::size_t>(count);
  }
  whole_ += static_cast<off_t>(text.size());
  return true;
}

}  // namespace vk
