// The palette picture shows what the machine's own picture shows, and tells exactly which rows changed.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "hosts/picture/IndexedPicture.h"
#include "hosts/picture/Picture.h"
#include "hosts/picture/PixelConversion.h"
#include "platform/Palette.h"

namespace vk {
namespace {

PixelPalette ArgbPalette() {
  std::array<std::uint32_t, 16> palette{};
  for (std::size_t i = 0; i < 16; ++i) {
    palette[i] =
        0xFF000000u | std::uint32_t{kPalette[i].red} << 16 | std::uint32_t{kPalette[i].green} << 8 | kPalette[i].blue;
  }
  return palette;
}

ScreenState RandomScreen(ScreenMode mode, unsigned seed) {
  std::mt19937 random(seed);
  ScreenState screen;
  screen.mode = mode;
  for (TextCell& cell : screen.text) {
    cell.character = static_cast<std::uint8_t>(random());
    cell.foreground = static_cast<std::uint8_t>(random() % 32);
    cell.background = static_cast<std::uint8_t>(random() % 16);
  }
  for (std::uint8_t& pixel : screen.pixels) pixel = static_cast<std::uint8_t>(random() % 16);
  return screen;
}

std::vector<int> ChangedRows(const IndexedPicture& picture) {
  std::vector<int> rows;
  for (int y = 0; y < picture.Height(); ++y) {
    if (picture.RowChanged(y)) rows.push_back(y);
  }
  return rows;
}

std::vector<int> Rows(int first, int count) {
  std::vector<int> rows(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) rows[static_cast<std::size_t>(i)] = first + i;
  return rows;
}

TEST(IndexedPicture, ShowsWhatThePictureOfTheScreenShows) {
  for (const ScreenMode mode : {ScreenMode::Text, ScreenMode::Graphics}) {
    const ScreenState screen = RandomScreen(mode, 5);
    std::vector<std::uint32_t> expected;
    RenderPicture(screen, expected);
    IndexedPicture picture;
    picture.Update(screen);
    ASSERT_EQ(picture.Height(), PictureHeight(screen));
    std::vector<std::uint32_t> actual(expected.size());
    for (int y = 0; y < picture.Height(); ++y) {
      ConvertRow(picture.Row(y), IndexedPicture::kWidth, ArgbPalette(), &actual[std::size_t(y) * kScreenWidth]);
    }
    EXPECT_EQ(actual, expected) << (mode == ScreenMode::Text ? "text" : "graphics");
  }
}

TEST(IndexedPicture, MarksTheRowsThatChanged) {
  struct Case {
    const char* what;
    ScreenMode mode;
    void (*change)(ScreenState&);
    std::vector<int> changed;
  };
  const Case cases[] = {
      {"nothing", ScreenMode::Graphics, [](ScreenState&) {}, {}},
      {"written over alike", ScreenMode::Text, [](ScreenState& s) { ++s.version; }, {}},
      {"one pixel", ScreenMode::Graphics, [](ScreenState& s) { s.pixels[100 * kScreenWidth + 7] ^= 1; }, {100}},
      {"two pixels",
       ScreenMode::Graphics,
       [](ScreenState& s) {
         s.pixels[0] ^= 1;
         s.pixels[480 * kScreenWidth - 1] ^= 1;
       },
       {0, 479}},
      {"a character", ScreenMode::Text, [](ScreenState& s) { s.Cell(3, 80).character ^= 1; }, Rows(32, 16)},
      {"a colour", ScreenMode::Text, [](ScreenState& s) { s.Cell(25, 1).background ^= 1; }, Rows(384, 16)},
      {"the mode", ScreenMode::Text, [](ScreenState& s) { s.mode = ScreenMode::Graphics; }, Rows(0, 480)},
  };
  for (const Case& c : cases) {
    ScreenState screen = RandomScreen(c.mode, 9);
    IndexedPicture picture;
    picture.Update(screen);
    EXPECT_TRUE(picture.AnyChanged()) << c.what;
    picture.ClearChanged();
    c.change(screen);
    picture.Update(screen);
    EXPECT_EQ(ChangedRows(picture), c.changed) << c.what;
    EXPECT_EQ(picture.AnyChanged(), !c.changed.empty()) << c.what;
  }
}

}  // namespace
}  // namespace vk
