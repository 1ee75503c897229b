// How the name of a file the program writes (a dump, a picture) is read: the folders it goes through and the
// file at its end, all beneath the output folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

struct OutputName {
  std::vector<std::string> folders;  // the folders on the way down, outermost first
  std::string file;                  // the last part
};

// `name` split into its parts; nothing, and `why` set to a clause that follows the name in a message ("holds a
// control character"), when the name is refused: empty, holding a control character or bytes that are not UTF-8,
// absolute, through `..`, or naming a folder rather than a file. `.` and empty parts
// (a/./b, a//b) are skipped. Links are a matter for the folder the name is resolved in (OutputFolder).
std::optional<OutputName> SplitOutputName(std::string_view name, std::string& why);

}  // namespace vk
