// Running the program in a desktop window: played, played and recorded, or a script watched.
#pragma once

#include <string>

#include "hosts/script/Script.h"
#include "hosts/shell/ShellRun.h"
#include "hosts/shell/WindowOptions.h"
#include "platform/ProgramRun.h"

namespace vk {

// Opens the window, runs `program` on a machine shown in it until the program ends or the session is closed,
// and shuts the window down. Returns the exit status: 0 normally, 1 when there is no display or SDL fails
// (with one line on stderr saying why). A display that goes away ends the session as a signal would, with
// exit status 1 and one line.
int RunInWindow(const Program& program, const WindowSession& session = {});

// Shows `script` driving `program` in the window; its last picture stays until a key or a close. 0 at the
// script's end or when the viewer ends it; a script that fails as it runs gives the scripted runner's message
// and status.
int WatchInWindow(const Script& script, const Program& program, const WindowOptions& options = {});

}  // namespace vk
