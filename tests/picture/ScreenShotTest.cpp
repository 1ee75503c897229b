// A `shot` is the palette picture in the palette's colours, one image pixel per screen pixel.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "hosts/picture/ScreenDump.h"

namespace vk {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  // Gives the pixel as 0xRRGGBB. Rows follow each other without padding, 3 bytes a pixel, so (8,
  // 0) starts at byte 24. The point must lie inside the image, as nothing is checked here.
  std::uint32_t At(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  }
};

// A failed read returns an image of width and height 0, so the callers' size assertions stop the
// test before At can index an empty or half-filled buffer.
Image ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Image out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  // The format is set after the header is read, which fills in the file's own, and before
  // PNG_IMAGE_SIZE, which works out the bytes from it.
  image.format = PNG_FORMAT_RGB;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  return out;
}

std::string ShotPath(const char* name) {
  return (std::filesystem::path(testing::TempDir()) / name).string();
}

TEST(ScreenShot, TextCellsInTheirShownColours) {
  ScreenState screen;
  // The colours are shown reduced: 28 - 16 = 12 for the ink and 14 - 8 = 6 for the paper. The full
  // block shows just its ink and the space beside it just its paper.
  screen.Cell(1, 1) = TextCell{0xDB, 28, 14};  // a full block: ink 12, paper 6
  screen.Cell(1, 2) = TextCell{' ', 7, 14};
  const std::string path = ShotPath("text-shot.png");
  OutputFolder folder(testing::TempDir());
  std::string error;
  // WriteShot takes a name beneath the folder and refuses to leave it, so it gets the file name
  // alone; the full path serves for reading back and removing.
  ASSERT_TRUE(WriteShot(screen, folder, std::filesystem::path(path).filename().string(), error)) << error;
  const Image image = ReadPng(path);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  EXPECT_EQ(image.At(0, 0), 0xFF5555u);
  // The last pixel of the first cell, which is 8 wide and 16 high; x = 8 already belongs to the
  // second.
  EXPECT_EQ(image.At(7, 15), 0xFF5555u);
  EXPECT_EQ(image.At(8, 0), 0xAA5500u);  // colour 6 is brown, not dark yellow
  EXPECT_EQ(image.At(16, 0), 0x000000u);
  std::remove(path.c_str());
}

TEST(ScreenShot, GraphicsPixelsInThePalette) {
  ScreenState screen;
  screen.mode = ScreenMode::Graphics;
  const std::uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                     0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // All 16 colours side by side on the bottom row, x 600 to 615, so rows written upside down or
  // cut short would show.
  for (int colour = 0; colour < 16; ++colour) screen.pixels[479 * kScreenWidth + 600 + colour] = std::uint8_t(colour);
  const std::string path = ShotPath("graphics-shot.png");
  OutputFolder folder(testing::TempDir());
  std::string error;
  ASSERT_TRUE(WriteShot(screen, folder, std::filesystem::path(path).filename().string(), error)) << error;
  const Image image = ReadPng(path);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(image.At(600 + colour, 479), palette[colour]) << colour;
  std::remove(path.c_str());
}

TEST(ScreenShot, AnUnwritablePathFails) {
  OutputFolder folder(testing::TempDir());
  std::string error;
  // The folders in the name do not exist and are not created, so the system's own message comes
  // back in error.
  EXPECT_FALSE(WriteShot(ScreenState{}, folder, "nonexistent/folder/shot.png", error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace vk
