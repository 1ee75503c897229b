// Exact copies of the screen for comparison, and PNG pictures of it as a player sees it.
#include "hosts/picture/ScreenDump.h"

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "hosts/picture/IndexedPicture.h"
#include "hosts/picture/PngEncoder.h"
#include "hosts/system/NativeFiles.h"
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

// A file written under a name of its own beside `path` and renamed to `path` only when whole, so that a failed
// write (a full disk) leaves no partial file and whatever `path` held before.
class PendingFile {
 public:
  explicit PendingFile(std::string path) : path_(std::move(path)) {
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
      temporary_ = path_ + ".partial-" + std::to_string(ProcessNumber()) + "-" + std::to_string(attempt);
      // Never through a link or over a file that is there already.
      descriptor_ = CreateNewFile(temporary_);
      if (descriptor_ < 0 && errno != EEXIST) break;
    }
    created_ = descriptor_ >= 0;
  }
  ~PendingFile() {
    if (descriptor_ >= 0) CloseFile(descriptor_);
    if (created_ && !committed_) RemoveFile(temporary_);
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Writes the whole file and closes it.
  bool Write(const std::string& contents) {
    const int descriptor = std::exchange(descriptor_, -1);
    if (descriptor < 0) return false;
    std::size_t done = 0;
    const bool good = WriteAll(descriptor, contents.data(), contents.size(), done);
    const int cause = errno;
    CloseFile(descriptor);
    errno = cause;
    return good;
  }
  bool Commit() {
    committed_ = ReplaceName(temporary_, path_);
    return committed_;
  }

 private:
  std::string path_;
  std::string temporary_;
  int descriptor_ = -1;
  bool created_ = false;
  bool committed_ = false;
};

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

}  // namespace

bool WriteDump(const ScreenState& screen, const std::string& name) {
  PendingFile text(name + ".txt");
  if (screen.mode == ScreenMode::Text) return text.Write(TextDump(screen)) && text.Commit();
  std::string pgm = "P5\n640 480\n15\n";
  pgm.append(reinterpret_cast<const char*>(screen.pixels.data()), screen.pixels.size());
  // Both files are whole before either takes its name, so that a failure leaves no mismatched pair.
  PendingFile picture(name + ".pgm");
  return picture.Write(pgm) && text.Write(GridDump(screen)) && picture.Commit() && text.Commit();
}

bool WriteShot(const ScreenState& screen, const std::string& path) {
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
  if (png.empty()) return false;
  PendingFile pending(path);
  return pending.Write(png) && pending.Commit();
}

}  // namespace vk
