// Finding and opening the window module: beside the program in a build, under the library folder when installed.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <iostream>
#include <string>

#include "app/WindowModule.h"

namespace vk {
namespace {

// The folder the running program lies in, with a trailing slash; empty if it cannot be told.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string program(path, static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1);
}

}  // namespace

int RunInWindowModule(const WindowRequest& request) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    std::cerr << "vinhakierukka: cannot open the window: cannot tell where the program lies\n";
    return 1;
  }
  std::string error;
  for (const std::string& place : {folder + "vinhakierukka-window.so", folder + VK_WINDOW_MODULE_FROM_PROGRAM}) {
    // Never closed: the window library stays until the program exits.
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* reason = dlerror();
      // A module that is there but cannot load (its window library missing, say) is the error to tell.
      if (error.empty() || access(place.c_str(), F_OK) == 0) error = reason != nullptr ? reason : place;
      continue;
    }
    if (const auto entry = reinterpret_cast<WindowEntry>(dlsym(module, kWindowEntryName))) return entry(&request);
    error = place + ": not a window module of this program";
  }
  std::cerr << "vinhakierukka: cannot open the window: " << error << '\n';
  return 1;
}

}  // namespace vk
