// Exact copies of the screen for comparison, and PNG pictures of it as a player sees it.
#pragma once

#include <string>

#include "platform/ScreenState.h"

namespace vk {

// Each file is written whole under a name of its own and then renamed, so that a failure (false, with errno saying
// why) leaves no partial file and whatever the names held before.

// Text screen: NAME.txt. Graphics screen: NAME.pgm and NAME.txt, both or neither.
bool WriteDump(const ScreenState& screen, const std::string& name);
// A PNG of the picture, one image pixel per screen pixel. False if the file cannot be written.
bool WriteShot(const ScreenState& screen, const std::string& path);

}  // namespace vk
