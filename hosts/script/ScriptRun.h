// The scripted runner: the real program with no window, its keys and clock taken from a script.
#pragma once

#include <string>

#include "hosts/script/Script.h"
#include "platform/ProgramRun.h"

namespace vk {

// Runs `program` under `script`; returns the exit status (0 when every expect held) and writes errors to stderr.
// With `finalScreen`, the screen as the run left it is copied there.
int RunScript(const Script& script, const Program& program, ScreenState* finalScreen = nullptr);
class ScriptBackend;
// The same on a given back end (a watched script's window, say). SessionClosed from the back end gives its status.
int RunScriptOn(ScriptBackend& backend, const Program& program, ScreenState* finalScreen = nullptr);

// Reads the file first; an unreadable or bad file gives status 2.
int RunScriptFile(const std::string& path, const Program& program);

}  // namespace vk
