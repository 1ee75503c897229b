// Running the program in a window on Windows: played, played and recorded, or a script watched.
#pragma once

#include "hosts/script/Script.h"
#include "hosts/shell/ShellRun.h"
#include "hosts/shell/WindowOptions.h"
#include "platform/ProgramRun.h"

namespace vk {

// Opens the window, runs `program` in it until the program ends or the window is closed, and closes it. The
// exit status: 0 normally, 1 when the window cannot be opened (with one line on stderr saying why).
int RunInWindow(const Program& program, const WindowSession& session = {});

// Shows `script` driving `program` in the window; its last picture stays until a key or a close.
int WatchInWindow(const Script& script, const Program& program, const WindowOptions& options = {});

}  // namespace vk
