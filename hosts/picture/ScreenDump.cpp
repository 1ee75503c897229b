// Exact copies of the screen for comparison, and PNG pictures of it as a player sees it.
#include "hosts/picture/ScreenDump.h"

#ifdef VK_HAVE_PNG
#include <png.h>
#endif

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hosts/picture/IndexedPicture.h"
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
      temporary_ = path_ + ".partial-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
      // O_EXCL: never through a link or over a file that is there already.
      descriptor_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor_ < 0 && errno != EEXIST) break;
    }
    created_ = descriptor_ >= 0;
  }
  ~PendingFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (created_ && !committed_) unlink(temporary_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // The open file, to be written and closed by the caller (fdopen takes it over); -1 if it could not be made.
  int TakeDescriptor() { return std::exchange(descriptor_, -1); }
  bool Write(const std::string& contents) {
    const int descriptor = TakeDescriptor();
    if (descriptor < 0) return false;
    std::size_t done = 0;
    bool good = true;
    while (good && done < contents.size()) {
      const ssize_t count = write(descriptor, contents.data() + done, contents.size() - done);
      if (count < 0 && errno == EINTR) continue;
      if (count == 0) errno = ENOSPC;
      good = count > 0;
      if (good) done += static_cast<std::size_t>(count);
    }
    const int cause = errno;
    if (close(descriptor) != 0)
      good = false;
    else
      errno = cause;
    return good;
  }
  bool Commit() {
    committed_ = rename(temporary_.c_str(), path_.c_str()) == 0;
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

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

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
#ifndef VK_HAVE_PNG
  // A build without libpng (the page) has no pictures to write.
  static_cast<void>(screen);
  static_cast<void>(path);
  return false;
#else
  IndexedPicture picture;
  picture.Update(screen);
  const int width = IndexedPicture::kWidth, height = picture.Height();
  PendingFile pending(path);
  const int descriptor = pending.TakeDescriptor();
  if (descriptor < 0) return false;
  std::unique_ptr<std::FILE, FileCloser> file(fdopen(descriptor, "wb"));
  if (!file) {
    close(descriptor);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* indices = picture.Row(y);
    for (int x = 0; x < width; ++x) {
      const Rgb& colour = kPalette[indices[x] & 15];
      row[x * 3] = colour.red;
      row[x * 3 + 1] = colour.green;
      row[x * 3 + 2] = colour.blue;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) return false;
  return std::fclose(file.release()) == 0 && pending.Commit();
#endif
}

}  // namespace vk
