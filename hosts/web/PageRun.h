// Running the program on the page: played and recorded, or a script watched.
#pragma once

#include <string>

#include "platform/ProgramRun.h"

namespace vk {

// Runs the one session of `program` that the page started this instance of the program for, and stands at its
// end for good; the page starts each session in a fresh instance, so that none inherits another's state. `version`
// goes into recordings' first line.
[[noreturn]] void RunInPage(const Program& program, const std::string& version);

}  // namespace vk
