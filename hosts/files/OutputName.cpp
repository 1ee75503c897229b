// How the name of a file the program writes is read: the folders it goes through and the file at its end.
#include "hosts/files/OutputName.h"

#include "platform/Cp437.h"

namespace vk {
namespace {

// What separates the parts of a name: Windows takes a backslash as a slash, and so do the names here on every
// platform, so that a script writes the same files on each.
bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// Why `name` starts from somewhere other than the output folder, if it does: a root (`/x`, `\x`, and with it
// `\\server\x` and `\\?\C:\x`) or a drive (`C:\x`, and `C:x`, which is relative to that drive's own folder).
const char* AbsoluteForm(std::string_view name) {
  if (!name.empty() && IsSeparator(name[0])) return "an absolute path";
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    return "a drive";
  }
  return nullptr;
}

// Characters Windows keeps out of names (a colon names a file's hidden stream there: `x:stream`), refused on
// every platform alike.
bool IsReservedCharacter(char c) {
  return c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
}

// A part Windows takes for a device whatever folder it is in (`NUL`, `CON`, `COM1`, `nul.txt`), or would store
// under another name (a trailing dot or blank is dropped there).
bool IsDeviceOrAltered(std::string_view part) {
  if (!part.empty() && part != "." && part != ".." && (part.back() == '.' || part.back() == ' ')) return true;
  std::string_view base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (const char c : base) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (upper == device) return true;
  }
  return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) && upper[3] >= '0' &&
         upper[3] <= '9';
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
  for (const char c : name) {
    if (IsReservedCharacter(c)) return refuse(std::string("holds ") + c + ", which names may not hold");
  }
  OutputName split;
  std::size_t start = 0;
  bool last = false;
  while (!last) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    last = end == name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part == "..") return leaves("a path through ..");
    if (IsDeviceOrAltered(part)) return refuse("has a part that names a device or ends in a dot or a blank");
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
