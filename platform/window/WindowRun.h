// Running the program in a desktop window.
#pragma once

#include <functional>

#include "platform/Machine.h"

namespace vk {

// Opens the window, runs `program` on a machine shown in it until the program ends or the session is closed,
// and shuts the window down. Returns the exit status: 0 normally, 1 when there is no display or SDL fails
// (with one line on stderr saying why).
int RunInWindow(const std::function<void(Machine&)>& program);

}  // namespace vk
