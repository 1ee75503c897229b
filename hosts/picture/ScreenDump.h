// Exact copies of the screen for comparison, and PNG pictures of it as a player sees it.
#pragma once

#include <string>
#include <string_view>

#include "hosts/files/OutputFolder.h"
#include "platform/ScreenState.h"

namespace vk {

// Each file goes beneath `folder` under `name` (see OutputFolder: never through a link), written whole under a
// name of its own and then renamed, so that a failure (false, with `error` saying why) leaves no partial file and
// whatever the names held before. A name held by anything but a regular file is refused before anything is
// written. What is written is counted in `folder`.

// Text screen: NAME.txt. Graphics screen: NAME.pgm and NAME.txt, both or neither.
bool WriteDump(const ScreenState& screen, OutputFolder& folder, std::string_view name, std::string& error);
// A PNG of the picture, one image pixel per screen pixel, under `name` as it is.
bool WriteShot(const ScreenState& screen, OutputFolder& folder, std::string_view name, std::string& error);

}  // namespace vk
