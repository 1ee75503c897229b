// Where a script's dumps and pictures may go: inside the output folder, the folder the run started in.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// The folder the run started in, its links resolved, against which the names are checked as files are written.
class OutputFolder {
 public:
  OutputFolder();

  // True if the folder `name` goes into, every link on the way followed, is the output folder or lies inside
  // it; else false with `error` saying why. The file itself is never written through a link (it is renamed
  // into place), so only the folders on the way need the check.
  bool Holds(const std::string& name, std::string& error) const;

 private:
  std::string path_;  // empty if the folder could not be resolved
};

}  // namespace vk
