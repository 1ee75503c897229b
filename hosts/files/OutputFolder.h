// The folder a run writes into, opened once: every name is resolved beneath it, never through a link, and files
// are created, renamed and removed through the folders' descriptors, so that nothing swapped on the way (a folder
// replaced by a link in the middle of a write) can send a file elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

// A folder beneath the output folder, open, and the name of one file in it. Owns its descriptor. Where the
// system has no calls relative to an open folder (Windows), the folder is known by its path alone.
class FileInFolder {
 public:
  FileInFolder(int folder, std::string path, std::string file)
      : folder_(folder), path_(std::move(path)), file_(std::move(file)) {}
  ~FileInFolder();
  FileInFolder(FileInFolder&& other) noexcept;
  FileInFolder(const FileInFolder&) = delete;
  FileInFolder& operator=(const FileInFolder&) = delete;
  FileInFolder& operator=(FileInFolder&&) = delete;

  int Folder() const { return folder_; }
  // The folder's path from the output folder's ("." or "./a/b").
  const std::string& Path() const { return path_; }
  const std::string& File() const { return file_; }
  // Why `name` in the same folder may not be written over ("NAME is a folder", a link, a device), or empty:
  // nothing by that name is there, or a regular file.
  std::string Blocked(const std::string& name) const;

 private:
  int folder_;
  std::string path_;
  std::string file_;
};

class OutputFolder {
 public:
  // Opens `path`; a folder that cannot be opened makes every Find fail with the reason.
  explicit OutputFolder(const std::string& path = ".");
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // The folder `name` goes into, opened beneath this one, and its last part; nothing, and `why` saying why, when
  // the name is refused (callers check it first, with SplitOutputName, for a message of their own) or a folder on
  // its way is missing, is no folder, or is a link.
  std::optional<FileInFolder> Find(std::string_view name, std::string& why) const;

  // What has been written beneath the folder so far: counted by the writers as files take their names.
  void Count(std::uint64_t bytes, std::uint64_t files) {
    bytesWritten_ += bytes;
    filesWritten_ += files;
  }
  std::uint64_t BytesWritten() const { return bytesWritten_; }
  std::uint64_t FilesWritten() const { return filesWritten_; }

  // For tests: resolve one part at a time even where the kernel resolves a whole name beneath a folder.
  static void ResolvePartByPart(bool always);

 private:
  std::string path_;
  int descriptor_ = -1;
  int openError_ = 0;
  std::uint64_t bytesWritten_ = 0;
  std::uint64_t filesWritten_ = 0;
};

}  // namespace vk
