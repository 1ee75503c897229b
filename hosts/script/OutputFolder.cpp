// Where a script's dumps and pictures may go: inside the output folder, the folder the run started in.
#include "hosts/script/OutputFolder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vk {
namespace {

// The path with every link resolved; empty (errno set) if a part of it is missing.
std::string Resolved(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace

OutputFolder::OutputFolder() : path_(Resolved(".")) {}

bool OutputFolder::Holds(const std::string& name, std::string& error) const {
  const std::size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  const std::string resolved = Resolved(folder);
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
