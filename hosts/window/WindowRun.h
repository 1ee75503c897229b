// Running the program in a desktop window: played, played and recorded, or a script watched.
#pragma once

#include <functional>
#include <string>

#include "hosts/record/SessionRecorder.h"
#include "hosts/script/Script.h"
#include "hosts/window/WindowOptions.h"
#include "platform/ProgramRun.h"

namespace vk {

struct WindowSession {
  SessionRecorder* recorder = nullptr;  // when set, the session is recorded as a script
  std::string dumpAtEnd;                // when set, the last screen is dumped under this name (for tests)
  std::string peek;                     // when set, the screen is dumped under this name at every stop (for tests)
  WindowOptions window;
  // Sends what the recording's file still keeps for a slow reader, where the session ends without unwinding
  // (a lost display).
  std::function<void()> sendRecording;
};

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
