// The fixed information screens of the main menu: keys help, instructions, information and farewell.
#pragma once

#include "platform/Machine.h"

namespace vk {

void ShowKeysHelp(Machine& machine);
void ShowInstructions(Machine& machine);
void ShowInfo(Machine& machine);
[[noreturn]] void ShowFarewell(Machine& machine);

}  // namespace vk
