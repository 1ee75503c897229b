// The file a recording is written to, a line at a time, so that a session cut short leaves a valid script.
#include "platform/script/RecordingFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <cstdio>

namespace vk {

std::unique_ptr<RecordingFile> RecordingFile::Create(const std::string& path, const std::string& version,
                                                     std::string& error) {
  // Opening with "w" empties a file that already exists at this path.
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    error = "cannot create the recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  // From here the object owns the file, so the early return below closes it through the
  // destructor.
  std::unique_ptr<RecordingFile> recording(new RecordingFile(file, path));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
  if (!recording->WriteLine("# A session of vinhakierukka " + version + ", recorded " + date + ".") ||
      !recording->WriteLine("# Replay it with: vinhakierukka --script FILE, or watch it with --watch FILE.")) {
    error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  // Header failures went back through `error`; from now on WriteLine itself reports a failure on
  // stderr.
  recording->reportFailure_ = true;
  return recording;
}

RecordingFile::~RecordingFile() { std::fclose(file_); }

bool RecordingFile::WriteLine(const std::string& line) {
  // The flag is never cleared, so one failed write ends the recording instead of leaving a gap
  // before later lines.
  if (failed_) return false;
  // The flush hands each line to the system before returning, so a later crash of the program
  // cannot lose it.
  if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF || std::fflush(file_) != 0) {
    failed_ = true;
    if (reportFailure_) {
      std::fprintf(stderr, "vinhakierukka: the recording %s stopped: %s; the game goes on\n", path_.c_str(),
                   std::strerror(errno));
    }
    return false;
  }
  return true;
}

}  // namespace vk
