// A file written whole under a temporary name of its own and renamed to its name only then, so that a failed write
// (a full disk) or a run ended by a signal leaves no partial file and whatever the name held before.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/files/OutputFolder.h"
#include "hosts/files/SignalCleanup.h"

namespace vk {

class PendingFile {
 public:
  // Creates the temporary `FILE.partial-PID-N` beside `file` in the folder of `place`, which must stay open while
  // this lives; Ready() tells whether that worked (errno says why not).
  PendingFile(const FileInFolder& place, std::string file);
  // Removes the temporary unless it was committed.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  bool Ready() const { return created_; }
  // The open file, to be written and closed by the caller (fdopen takes it over); -1 if it could not be made.
  int TakeDescriptor();
  // Writes `contents` and closes the file; false with errno if either fails.
  bool Write(const std::string& contents);
  // Renames the closed temporary to the file's name; false with errno.
  bool Commit();
  // The size of the temporary as written, for what a run counts.
  std::uint64_t Bytes() const;

  const std::string& File() const { return file_; }

 private:
  friend bool CommitPair(PendingFile& first, PendingFile& second);
  void Forget();

  int folder_;
  std::string folderPath_;
  std::string file_;
  std::string temporary_;
  int descriptor_ = -1;
  bool created_ = false;
  bool committed_ = false;
  CleanupEntry cleanup_ = 0;
};

// Renames both written temporaries to their names, or neither: if the second rename fails, the first is undone,
// the file it replaced put back (kept meanwhile under a second link, where the filesystem allows one) or, when
// there was none, its new file removed. A signal between the two renames is undone the same way. False with
// errno from the rename that failed.
bool CommitPair(PendingFile& first, PendingFile& second);

}  // namespace vk
