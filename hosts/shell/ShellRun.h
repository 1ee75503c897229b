// Running the program in a desktop window, on whichever host's window: played, recorded, or a script watched.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "hosts/record/SessionRecorder.h"
#include "hosts/shell/WatchBackend.h"
#include "hosts/shell/WindowOptions.h"
#include "platform/Backend.h"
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

// What a host keeps for the length of a session, given what ends the session where no unwinding comes (a lost
// display): the recording whole, the last dump written. Nothing when the host needs none.
using AbruptEndGuard = std::function<std::shared_ptr<void>(std::function<void()> endAbruptly)>;

// Runs `program` on a machine shown by `window` until the program ends or the session is closed, recording and
// dumping as `session` asks. Returns the exit status.
int PlayInWindow(Backend& window, const Program& program, const WindowSession& session,
                 const AbruptEndGuard& guard = {});

// Runs `program` under the watched script; its last picture stays until a key or a close. 0 at the script's
// end or when the viewer ends it; a script that fails as it runs gives the scripted runner's message and status.
int WatchInWindow(WatchBackend& watch, const Program& program);

}  // namespace vk
