// The program's run in a window, from opening it to the exit status.
#include "platform/window/WindowRun.h"

#include <sys/prctl.h>

#include <cstdio>

#include "platform/ProgramEnd.h"
#include "platform/window/SdlFailure.h"
#include "platform/window/SdlVideo.h"
#include "platform/window/WindowBackend.h"

namespace vk {

int RunInWindow(const std::function<void(Machine&)>& program) {
  // Ticks are paced against deadlines a few milliseconds apart: sleeps should end within a microsecond or two,
  // not the default 50 late.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  try {
    const SdlVideo video;
    WindowBackend backend;
    Machine machine(backend);
    try {
      program(machine);
    } catch (const ProgramEnded&) {
      return 0;
    } catch (const SessionClosed& closed) {
      return closed.exitStatus;
    }
    return 0;
  } catch (const NoDisplay& missing) {
    std::fprintf(stderr, "vinhakierukka: %s (--script works without one)\n", missing.what());
    return 1;
  } catch (const SdlFailure& failure) {
    std::fprintf(stderr, "vinhakierukka: %s\n", failure.what());
    return 1;
  }
}

}  // namespace vk
