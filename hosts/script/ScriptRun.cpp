// The scripted runner: the real program with no window, its keys and clock taken from a script.
#include "hosts/script/ScriptRun.h"

#include <cstdio>

#include "hosts/files/SignalCleanup.h"
#include "hosts/script/ScriptBackend.h"
#include "platform/ProgramEnd.h"

namespace vk {

int RunScript(const Script& script, const Program& program, ScreenState* finalScreen) {
  ScriptBackend backend(script);
  return RunScriptOn(backend, program, finalScreen);
}

int RunScriptOn(ScriptBackend& backend, const Program& program, ScreenState* finalScreen) {
  Machine machine(backend);
  struct CopyAtEnd {
    const Machine& machine;
    ScreenState* target;
    ~CopyAtEnd() {
      if (target) *target = machine.Screen();
    }
  } copyAtEnd{machine, finalScreen};
  try {
    if (!backend.Start({machine.Keys(), machine.Screen()})) return 0;
    const RunEnd run = RunProgram(machine, program);
    if (!run.ProgramEnded()) return run.exitStatus;
    // The script goes on where the program left the screen; a watched one may still be closed there.
    return RunProgram(machine, [&backend](Machine& m) { backend.ProgramHasEnded({m.Keys(), m.Screen()}); }).exitStatus;
  } catch (const ScriptFinished&) {
    return 0;
  } catch (const SessionClosed& closed) {
    // The viewer left before the script first let the program run (its opening waits and keys).
    return closed.exitStatus;
  } catch (const ScriptError& error) {
    std::fputs((error.message + "\n").c_str(), stderr);
    return error.exitStatus;
  }
  return 0;
}

int RunScriptFile(const std::string& path, const Program& program) {
  // A run ended by a signal leaves no temporary behind, and no pair half renamed.
  CleanUpOnSignals();
  try {
    return RunScript(ReadScriptFile(path), program);
  } catch (const ScriptError& error) {
    std::fputs((error.message + "\n").c_str(), stderr);
    return error.exitStatus;
  }
}

}  // namespace vk
