// The file a recording is written to, a line at a time, so that a session cut short leaves a valid script.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace vk {

class RecordingFile {
 public:
  // Creates the file and writes its header; nullptr (with `error` set to one line) if that fails.
  static std::unique_ptr<RecordingFile> Create(const std::string& path, const std::string& version,
                                               std::string& error);
  ~RecordingFile();

  // Writes one line and flushes it. After the first failure it reports once on stderr and writes no more.
  bool WriteLine(const std::string& line);

 private:
  RecordingFile(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}

  std::FILE* file_;
  std::string path_;
  bool failed_ = false;
  bool reportFailure_ = false;  // not while the header is written: then the caller reports
};

}  // namespace vk
