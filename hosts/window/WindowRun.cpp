// Running the program in a desktop window: played, played and recorded, or a script watched.
#include "hosts/window/WindowRun.h"

#include <sys/prctl.h>

#include <cstdio>
#include <memory>

#include "hosts/shell/ShellRun.h"
#include "hosts/shell/WatchBackend.h"
#include "hosts/window/DisplayLoss.h"
#include "hosts/window/SdlFailure.h"
#include "hosts/window/SdlVideo.h"
#include "hosts/window/WindowBackend.h"
#include "hosts/window/WindowIcon.h"

namespace vk {
namespace {

// Opens SDL around `run` and turns the ways it can fail into one line and exit status 1.
template <typename Run>
int WithVideo(Run run) {
  // Ticks are paced against deadlines a few milliseconds apart: sleeps should end within a microsecond or two,
  // not the default 50 late.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  try {
    const SdlVideo video;
    return run();
  } catch (const NoDisplay& missing) {
    std::fprintf(stderr, "vinhakierukka: %s (--script works without one)\n", missing.what());
    return 1;
  } catch (const SdlFailure& failure) {
    std::fprintf(stderr, "vinhakierukka: %s\n", failure.what());
    return 1;
  }
}

}  // namespace

int RunInWindow(const Program& program, const WindowSession& session) {
  return WithVideo([&] {
    WindowBackend window(session.window);
    SetWindowIcon(window.Display().Window(), program);
    return PlayInWindow(window, program, session, [&](std::function<void()> endAbruptly) {
      return std::make_shared<DisplayLoss>(window.Display().Window(), std::move(endAbruptly));
    });
  });
}

int WatchInWindow(const Script& script, const Program& program, const WindowOptions& options) {
  return WithVideo([&] {
    WindowShell window(options);
    WatchBackend backend(script, window, options);
    SetWindowIcon(window.Display().Window(), program);
    const DisplayLoss loss(window.Display().Window(), {});
    return WatchInWindow(backend, program);
  });
}

}  // namespace vk
