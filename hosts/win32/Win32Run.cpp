// Running the program in a window on Windows.
#include "hosts/win32/Win32Run.h"

#include <cstdio>

#include "hosts/shell/PlayBackend.h"
#include "hosts/shell/WatchBackend.h"
#include "hosts/win32/Win32Window.h"

namespace vk {
namespace {

// Turns a window that cannot be made into one line and exit status 1.
template <typename Run>
int WithWindow(Run run) {
  try {
    return run();
  } catch (const Win32Failure& failure) {
    std::fprintf(stderr, "vinhakierukka: %s\n", failure.what.c_str());
    return 1;
  }
}

}  // namespace

int RunInWindow(const Program& program, const WindowSession& session) {
  return WithWindow([&] {
    Win32Window window(session.window);
    PlayBackend play(window, session.window);
    return PlayInWindow(play, program, session);
  });
}

int WatchInWindow(const Script& script, const Program& program, const WindowOptions& options) {
  return WithWindow([&] {
    Win32Window window(options);
    WatchBackend watch(script, window, options);
    return WatchInWindow(watch, program);
  });
}

}  // namespace vk
