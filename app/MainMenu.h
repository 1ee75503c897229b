// The program's entry: the main menu on the text screen and the dispatch of its six items.
#pragma once

#include "platform/Machine.h"

namespace vk {

// Runs the menu for the whole run; returns only by the program's end (ProgramEnded) or a closed session.
[[noreturn]] void MainMenu(Machine& machine);

}  // namespace vk
