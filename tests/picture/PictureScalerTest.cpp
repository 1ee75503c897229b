// The picture at the window's size: whole multiples copy pixels, other sizes blend only along edges, and only
// the rows that changed are drawn again, with the columns that changed in them told.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "hosts/picture/PictureScaler.h"

namespace vk {
namespace {

const PixelPalette kPalette = {{0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500,
                                0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF,
                                0xFFFFFF55, 0xFFFFFFFF}};
constexpr std::uint32_t kUntouched = 0x01020304;

ScreenState Graphics(const std::function<int(int, int)>& colourAt) {
  ScreenState screen;
  screen.mode = ScreenMode::Graphics;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) screen.pixels[y * kScreenWidth + x] = std::uint8_t(colourAt(x, y));
  }
  return screen;
}

// An output buffer larger than the picture, so that writing outside its place shows.
struct Output {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Output(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h, kUntouched) {}
  PixelTarget Target() { return {pixels.data(), width}; }
  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

TEST(PictureScaler, WholeMultiplesCopyEachPixel) {
  const ScreenState screen = Graphics([](int x, int y) { return (x * 7 + y * 3) % 16; });
  IndexedPicture picture;
  picture.Update(screen);
  for (const int scale : {1, 2, 3}) {
    Output out(640 * scale + 20, 480 * scale + 10);
    const PixelRect where{10, 5, 640 * scale, 480 * scale};
    PictureScaler scaler;
    std::vector<RowBand> written;
    scaler.Draw(picture, kPalette, out.Target(), where, true, written);
    EXPECT_EQ(written, (std::vector<RowBand>{{5, 480 * scale, 10, 640 * scale}}));
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        const bool inside = x >= where.x && x < where.x + where.width && y >= where.y && y < where.y + where.height;
        const std::uint32_t expected =
            inside ? kPalette[screen.Pixel((x - where.x) / scale, (y - where.y) / scale)] : kUntouched;
        ASSERT_EQ(out.At(x, y), expected) << "scale " << scale << " at " << x << "," << y;
      }
    }
  }
}

TEST(PictureScaler, OnlyTheChangedRowsAreDrawnAgain) {
  struct Case {
    int width, height;
    std::vector<int> changedSourceRows;
    std::vector<RowBand> written;
    int column = 5;  // the pixel changed in each of those rows; the next row's, one further right
  };
  const Case cases[] = {
      {1280, 960, {}, {}},
      {1280, 960, {100}, {{200, 2, 10, 2}}},
      // Rows next to each other go as one band, over the columns of both.
      {1280, 960, {100, 101, 300}, {{200, 4, 10, 4}, {600, 2, 10, 2}}},
      {640, 480, {0, 479}, {{0, 1, 0, 1}, {479, 1, 1, 1}}, 0},
      // 1.5625 times: row 100 shows in output rows 156 and 157, blended with rows 99 and 101; column 5 in output
      // column 8 and, blended with its neighbours, 7 and 9.
      {1000, 750, {100}, {{156, 2, 7, 3}}},
      {1000, 750, {100}, {{156, 2, 998, 2}}, 639},
  };
  for (const Case& c : cases) {
    ScreenState screen = Graphics([](int x, int y) { return (x + y) % 16; });
    IndexedPicture picture;
    picture.Update(screen);
    Output out(c.width, c.height);
    PictureScaler scaler;
    std::vector<RowBand> written;
    scaler.Draw(picture, kPalette, out.Target(), {0, 0, c.width, c.height}, true, written);
    picture.ClearChanged();
    const std::vector<std::uint32_t> before = out.pixels;
    for (const int row : c.changedSourceRows) {
      screen.pixels[row * kScreenWidth + std::min(c.column + row % 2, kScreenWidth - 1)] ^= 8;
    }
    picture.Update(screen);
    std::fill(out.pixels.begin(), out.pixels.end(), kUntouched);
    scaler.Draw(picture, kPalette, out.Target(), {0, 0, c.width, c.height}, false, written);
    EXPECT_EQ(written, c.written) << c.width << "x" << c.height;
    for (int y = 0; y < c.height; ++y) {
      const auto band = std::find_if(c.written.begin(), c.written.end(), [y](const RowBand& band) {
        return y >= band.first && y < band.first + band.count;
      });
      if (band == c.written.end()) {
        ASSERT_EQ(out.At(0, y), kUntouched) << c.width << "x" << c.height << " row " << y;
        continue;
      }
      // Outside the band's columns the row shows what it showed before.
      for (int x = 0; x < c.width; ++x) {
        if (x >= band->left && x < band->left + band->width) continue;
        ASSERT_EQ(out.At(x, y), before[std::size_t(y) * c.width + x])
            << c.width << "x" << c.height << " at " << x << "," << y;
      }
    }
  }
}

// Along each axis, the run of output pixels between two areas of one colour each: blended pixels at most two.
TEST(PictureScaler, OtherSizesBlendOnlyAtEdges) {
  struct Case {
    ScreenMode mode;
    int width, height;
  };
  const Case cases[] = {{ScreenMode::Graphics, 1000, 750}, {ScreenMode::Graphics, 1440, 1080},
                        {ScreenMode::Graphics, 320, 240},  {ScreenMode::Text, 640, 480},
                        {ScreenMode::Text, 1280, 960},     {ScreenMode::Text, 1440, 1080}};
  for (const Case& c : cases) {
    // Left half colour 1, right half colour 14; for text, rows of cells alternate between two paper colours.
    ScreenState screen = Graphics([](int x, int) { return x < 320 ? 1 : 14; });
    if (c.mode == ScreenMode::Text) {
      screen.mode = ScreenMode::Text;
      for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
          screen.Cell(row, column) = TextCell{' ', 7, std::uint8_t(row % 2 == 0 ? 1 : 6)};
        }
      }
    }
    IndexedPicture picture;
    picture.Update(screen);
    Output out(c.width, c.height);
    PictureScaler scaler;
    std::vector<RowBand> written;
    scaler.Draw(picture, kPalette, out.Target(), {0, 0, c.width, c.height}, true, written);
    if (c.mode == ScreenMode::Graphics) {
      for (int y = 0; y < c.height; y += 37) {
        int mixed = 0;
        for (int x = 0; x < c.width; ++x) {
          const std::uint32_t pixel = out.At(x, y);
          if (pixel != kPalette[1] && pixel != kPalette[14]) ++mixed;
          if (x > 0 && out.At(x - 1, y) == kPalette[14]) {
            ASSERT_EQ(pixel, kPalette[14]) << "column " << x;
          }
        }
        EXPECT_LE(mixed, 2) << c.width << "x" << c.height << " row " << y;
        EXPECT_EQ(out.At(0, y), kPalette[1]);
        EXPECT_EQ(out.At(c.width - 1, y), kPalette[14]);
      }
    } else {
      // Between each pair of cell rows (16 source rows each) at most two blended output rows.
      int mixed = 0;
      for (int y = 0; y < c.height; ++y) {
        const std::uint32_t pixel = out.At(c.width / 2, y);
        if (pixel != kPalette[1] && pixel != kPalette[6]) ++mixed;
        for (int x = 1; x < c.width; x += 97) ASSERT_EQ(out.At(x, y), pixel) << "row " << y << " column " << x;
      }
      EXPECT_LE(mixed, 2 * (kTextRows - 1)) << c.width << "x" << c.height;
    }
  }
}

// Rows drawn while a slow display had not read the last frame are kept until it has: every row drawn is
// sent once, and rows drawn twice are sent once.
TEST(JoinBands, KeepsEveryRowOnceAndInOrder) {
  struct Case {
    std::vector<RowBand> into, bands, joined;
  };
  const Case cases[] = {
      {{}, {{3, 2}}, {{3, 2}}},
      {{{3, 2}}, {}, {{3, 2}}},
      {{{0, 2}}, {{10, 4}}, {{0, 2}, {10, 4}}},
      {{{10, 4}}, {{0, 2}, {20, 1}}, {{0, 2}, {10, 4}, {20, 1}}},
      {{{0, 2}}, {{2, 3}}, {{0, 5}}},                  // touching
      {{{0, 10}}, {{4, 2}}, {{0, 10}}},                // inside
      {{{5, 10}}, {{0, 6}, {14, 4}}, {{0, 18}}},       // bridged across
      {{{0, 1}, {4, 1}, {8, 1}}, {{1, 7}}, {{0, 9}}},  // gaps filled
  };
  for (const Case& c : cases) {
    std::vector<RowBand> into = c.into;
    JoinBands(into, c.bands);
    EXPECT_EQ(into, c.joined);
  }
}

}  // namespace
}  // namespace vk
