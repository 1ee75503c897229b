// How the name of a file the program writes is read: the folders it goes through and the file at its end.
#include "hosts/files/OutputName.h"

#include "platform/Cp437.h"

namespace vk {
namespace {

// What separates the parts of a name. A second platform's separators join here.
bool IsSeparator(char c) {
  return c == '/';
}

// Why `name` starts from somewhere other than the output folder, if it does. A second platform's drive and
// network forms join here.
const char* AbsoluteForm(std::string_view name) {
  if (!name.empty() && IsSeparator(name[0])) return "an absolute path";
  return nullptr;
}

// C0 and C1 controls and DEL: never in a name, where a NUL would cut it short and the rest would act on a
// terminal that lists the folder.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

std::optional<OutputName> SplitOutputName(std::string_view name, std::string& why) {
  const auto refuse = [&why](std::string reason) {
    why = std::move(reason);
    return std::nullopt;
  };
  if (name.empty()) return refuse("is empty");
  for (std::string_view rest = name; !rest.empty();) {
    const auto c = DecodeUtf8(rest);
    if (!c) return refuse("is not valid UTF-8");
    if (IsControl(*c)) return refuse("holds a control character");
  }
  const auto leaves = [&refuse](const char* form) {
    return refuse(std::string("would leave the output folder (") + form +
                  "); names stay inside the folder the run started in");
  };
  if (const char* form = AbsoluteForm(name)) return leaves(form);
  OutputName split;
  std::size_t start = 0;
  bool last = false;
  while (!last) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    last = end == name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part == "..") return leaves("a path through ..");
    if (last) {
      if (part.empty() || part == ".") return refuse("names a folder, not a file");
      split.file = std::string(part);
    } else if (!part.empty() && part != ".") {
      split.folders.emplace_back(part);
    }
    start = end + 1;
  }
  return split;
}

}  // namespace vk
