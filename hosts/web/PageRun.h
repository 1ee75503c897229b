// Running the program on the page: played and recorded, or a script watched, and started again after its end.
#pragma once

#include <functional>
#include <string>

#include "platform/Machine.h"

namespace vk {

using Program = std::function<void(Machine&)>;

// Runs sessions of `program` for as long as the page is open. `version` goes into recordings' first line.
void RunInPage(const Program& program, const std::string& version);

}  // namespace vk
