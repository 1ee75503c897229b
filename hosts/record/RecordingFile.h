// The file a recording is written to, a line at a time, so that a session cut short leaves a valid script.
#pragma once

#include <sys/types.h>
#include <memory>
#include <string>

namespace vk {

class RecordingFile {
 public:
  // Creates the file and writes its header; nullptr (with `error` set to one line) if that fails.
  static std::unique_ptr<RecordingFile> Create(const std::string& path, const std::string& version, std::string& error);
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  // Writes one line straight to the file. After the first failure it reports once on stderr, cuts off what part
  // of the line got in, and writes no more.
  bool WriteLine(const std::string& line);

 private:
  RecordingFile(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}

  int descriptor_;
  std::string path_;
  off_t whole_ = 0;  // the bytes of the lines written in full
  bool failed_ = false;
  bool reportFailure_ = false;  // not while the header is written: then the caller reports
};

}  // namespace vk
