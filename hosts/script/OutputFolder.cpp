// Where a script's dumps and pictures may go: inside the output folder, the folder the run started in.
#include "hosts/script/OutputFolder.h"

#include <cerrno>
#include <cstring>

#include "hosts/system/NativeFiles.h"

namespace vk {

OutputFolder::OutputFolder() : path_(ResolvedPath(".")) {}

bool OutputFolder::Holds(const std::string& name, std::string& error) const {
  const std::size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  const std::string resolved = ResolvedPath(folder);
  if (resolved.empty() || path_.empty()) {
    error = std::strerror(errno);
    return false;
  }
  const bool inside =
      resolved == path_ || (resolved.size() > path_.size() && resolved.compare(0, path_.size(), path_) == 0 &&
                            (path_ == "/" || resolved[path_.size()] == '/'));
  if (!inside) error = "its folder leaves the output folder by a link";
  return inside;
}

}  // namespace vk
