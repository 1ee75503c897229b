// The window back end as a module of its own, which the program opens only when a window is asked for.
#pragma once

#include "app/CommandLine.h"
#include "platform/ProgramRun.h"

namespace vk {

// What the program hands the module: the command line of a play, record or watch, and the program to run.
struct WindowRequest {
  const CommandLine& commandLine;
  const Program& program;
};

// The module's one entry, found by this name; it returns the program's exit status.
inline constexpr char kWindowEntryName[] = "vk_window_main";
using WindowEntry = int (*)(const WindowRequest* request);

// Opens the module beside the program (or where it is installed) and runs the request there. When the module
// or its window library cannot be loaded: one line on stderr and status 1.
int RunInWindowModule(const WindowRequest& request);

}  // namespace vk

// The entry itself, which the Windows programs call directly.
extern "C" int vk_window_main(const vk::WindowRequest* request);
