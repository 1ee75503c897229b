// Running the program on the page: played and recorded, or a script watched, and started again after its end.
#pragma once

#include <string>

#include "platform/ProgramRun.h"

namespace vk {

// Runs sessions of `program` for as long as the page is open. `version` goes into recordings' first line.
void RunInPage(const Program& program, const std::string& version);

}  // namespace vk
