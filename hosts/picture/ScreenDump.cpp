// Exact copies of the screen for comparison, and PNG pictures of it as a player sees it.
#include "hosts/picture/ScreenDump.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/files/PendingFile.h"
#include "hosts/picture/IndexedPicture.h"
#include "hosts/picture/PngEncoder.h"
#include "platform/Cp437.h"
#include "platform/Palette.h"

namespace vk {
namespace {

std::string GridDump(const ScreenState& screen) {
  std::string out;
  for (int row = 1; row <= kGridRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column)
      AppendUtf8(out, Cp437ToUnicode(screen.GridCharacter(row, column)));
    out += '\n';
  }
  return out;
}

// The text screen's characters, foreground and shown background colours.
std::string TextDump(const ScreenState& screen) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      AppendUtf8(out, Cp437ToUnicode(screen.Cell(row, column).character));
    }
    out += '\n';
  }
  out += '\n';
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) out += kHex[screen.Cell(row, column).foreground & 15];
    out += '\n';
  }
  out += '\n';
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      out += static_cast<char>('0' + (screen.Cell(row, column).background & 7));
    }
    out += '\n';
  }
  return out;
}

// The reason of the call that failed, for the caller's message.
bool Failed(std::string& error) {
  error = std::strerror(errno);
  return false;
}

// Gives the written file its name and counts it.
bool Commit(OutputFolder& folder, PendingFile& file, std::string& error) {
  const std::uint64_t bytes = file.Bytes();
  if (!file.Commit()) return Failed(error);
  folder.Count(bytes, 1);
  return true;
}

}  // namespace

bool WriteDump(const ScreenState& screen, OutputFolder& folder, std::string_view name, std::string& error) {
  const std::optional<FileInFolder> place = folder.Find(name, error);
  if (!place) return false;
  const bool graphics = screen.mode == ScreenMode::Graphics;
  const std::string textName = place->File() + ".txt", pictureName = place->File() + ".pgm";
  // Refused before anything is written: neither file may become a link's target, a folder's or a device's.
  error = place->Blocked(textName);
  if (error.empty() && graphics) error = place->Blocked(pictureName);
  if (!error.empty()) return false;
  PendingFile text(*place, textName);
  if (!graphics) return text.Write(TextDump(screen)) ? Commit(folder, text, error) : Failed(error);
  std::string pgm = "P5\n640 480\n15\n";
  pgm.append(reinterpret_cast<const char*>(screen.pixels.data()), screen.pixels.size());
  // Both files are whole before either takes its name, and then both take them or neither does.
  PendingFile picture(*place, pictureName);
  if (!picture.Write(pgm) || !text.Write(GridDump(screen))) return Failed(error);
  const std::uint64_t bytes = picture.Bytes() + text.Bytes();
  if (!CommitPair(picture, text)) return Failed(error);
  folder.Count(bytes, 2);
  return true;
}

bool WriteShot(const ScreenState& screen, OutputFolder& folder, std::string_view name, std::string& error) {
  const std::optional<FileInFolder> place = folder.Find(name, error);
  if (!place) return false;
  error = place->Blocked(place->File());
  if (!error.empty()) return false;
  IndexedPicture picture;
  picture.Update(screen);
  const int width = IndexedPicture::kWidth, height = picture.Height();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  std::uint8_t* out = rgb.data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* indices = picture.Row(y);
    for (int x = 0; x < width; ++x) {
      const Rgb& colour = kPalette[indices[x] & 15];
      *out++ = colour.red;
      *out++ = colour.green;
      *out++ = colour.blue;
    }
  }
  const std::string png = EncodePng(rgb, width, height);
  if (png.empty()) {
    error = "the picture could not be made";
    return false;
  }
  PendingFile pending(*place, place->File());
  return pending.Write(png) ? Commit(folder, pending, error) : Failed(error);
}

}  // namespace vk
