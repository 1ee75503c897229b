// The file a recording is written to, a line at a time, so that a session cut short leaves a valid script.
#pragma once

#include <cstdint>

#include <memory>
#include <string>

namespace vk {

class RecordingFile {
 public:
  // Opens the file without writing anything, so that a session that never starts (no display) changes nothing.
  // An existing file is refused unless `replace`, so that no recording is lost by accident; a pipe or a device
  // is written to as it is. A regular file is locked for as long as this object lives, so that a second
  // session never writes into a recording under way, --replace or not. nullptr (with `error` set to one line) if
  // the file cannot be opened or is refused.
  static std::unique_ptr<RecordingFile> Open(const std::string& path, const std::string& version, bool replace,
                                             std::string& error);
  // Sends what a slow reader has not taken yet, waiting for it a moment at most. A file made by Open that never
  // got a line is removed again.
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  // Writes one line straight to the file, the header before the first (replacing what the file held). After the
  // first failure (a full disk, a pipe whose reader has gone) it reports once on stderr, cuts off what part of
  // the line got in, and writes no more. The game never waits on it: what a pipe's reader does not take at once
  // is kept, up to kBacklogLimit bytes, and sent with the next lines; beyond that the recording stops the same way.
  bool WriteLine(const std::string& line);
  // Sends what is kept for a slow reader, waiting up to `patienceMs` for it; false if some is still left.
  bool Drain(int patienceMs);

  static constexpr std::size_t kBacklogLimit = 1 << 20;

 private:
  RecordingFile(int descriptor, std::string path, std::string version, bool created, bool truncate)
      : descriptor_(descriptor),
        path_(std::move(path)),
        version_(std::move(version)),
        created_(created),
        truncate_(truncate) {}
  bool WriteWhole(const std::string& line);
  void Stop(const std::string& reason);

  int descriptor_;
  std::string path_;
  std::string version_;
  bool created_;   // the file did not exist before
  bool truncate_;  // an existing file, emptied when the first line comes
  bool started_ = false;
  std::int64_t whole_ = 0;  // the bytes of the lines written in full
  bool failed_ = false;
  std::string backlog_;  // written, not yet taken by a slow reader
};

}  // namespace vk
