// Exact copies of the screen for comparison, and PNG pictures of it as a player sees it.
#include "hosts/picture/ScreenDump.h"

#ifdef VK_HAVE_PNG
#include <png.h>
#endif

#include <cstdio>
#include <memory>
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

// With C's files rather than streams, which would bring a whole locale library into the page.
bool WriteFile(const std::string& path, const std::string& contents) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  return std::fclose(file) == 0 && written;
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

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool WriteDump(const ScreenState& screen, const std::string& name) {
  if (screen.mode == ScreenMode::Text) return WriteFile(name + ".txt", TextDump(screen));
  std::string pgm = "P5\n640 480\n15\n";
  pgm.append(reinterpret_cast<const char*>(screen.pixels.data()), screen.pixels.size());
  return WriteFile(name + ".pgm", pgm) && WriteFile(name + ".txt", GridDump(screen));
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
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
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
  return std::fflush(file.get()) == 0 && !std::ferror(file.get());
#endif
}

}  // namespace vk
