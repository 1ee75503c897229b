// The scripted runner: the real program with no window, its keys and clock taken from a script.
#include "hosts/script/ScriptRun.h"

#include <iostream>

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
    if (!backend.Start(machine)) return 0;
    try {
      program(machine);
    } catch (const ProgramEnded&) {
      backend.ProgramHasEnded(machine);
    }
    // The program returned without ending: treat it as an end, as main would.
    backend.ProgramHasEnded(machine);
  } catch (const ScriptFinished&) {
    return 0;
  } catch (const SessionClosed& closed) {
    return closed.exitStatus;
  } catch (const ScriptError& error) {
    std::cerr << error.message << '\n';
    return error.exitStatus;
  }
  return 0;
}

int RunScriptFile(const std::string& path, const Program& program) {
  try {
    return RunScript(ReadScriptFile(path), program);
  } catch (const ScriptError& error) {
    std::cerr << error.message << '\n';
    return error.exitStatus;
  }
}

}  // namespace vk
