// Drawing on the graphics screen: clipping, circle outlines, flood fills and off-screen arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Coordinate.h"
#include "platform/Machine.h"
#include "platform/Raster.h"
#include "tests/unit/TestBackend.h"

namespace vk {
namespace {

using Point = std::pair<int, int>;

class MachineGraphics : public ::testing::Test {
 protected:
  MachineGraphics() { machine.SetScreenMode(ScreenMode::Graphics); }

  int Pixel(int x, int y) const { return machine.Screen().Pixel(x, y); }

  // Every pixel on the screen: `colour` where `painted` holds it, else what `before` held.
  void ExpectScreen(const decltype(ScreenState::pixels)& before, const std::set<Point>& painted, int colour) {
    int wrong = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const int want = painted.count({x, y}) ? colour : before[y * kScreenWidth + x];
        if (Pixel(x, y) != want && ++wrong <= 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Pixel(x, y) << ", expected " << want;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  test::TestBackend backend;
  Machine machine{backend};
};

TEST_F(MachineGraphics, ReadPixelOffTheScreenIsMinusOne) {
  machine.PlotPixel(639, 479, 5);
  EXPECT_EQ(machine.ReadPixel(639, 479), 5);
  EXPECT_EQ(machine.ReadPixel(0, 0), 0);
  for (const Point& p : {Point{640, 0}, Point{640, 479}, Point{-1, 0}, Point{0, -1}, Point{0, 480}, Point{-20, -20}}) {
    EXPECT_EQ(machine.ReadPixel(static_cast<float>(p.first), static_cast<float>(p.second)), -1)
        << p.first << ", " << p.second;
  }
}

TEST_F(MachineGraphics, CoordinatesRoundHalvesToEven) {
  machine.PlotPixel(100.5f, 10, 3);
  machine.PlotPixel(101.5f, 10, 4);
  EXPECT_EQ(Pixel(100, 10), 3);
  EXPECT_EQ(Pixel(101, 10), 0);
  EXPECT_EQ(Pixel(102, 10), 4);
  EXPECT_EQ(machine.ReadPixel(100.4f, 10.5f), 3);
}

// Rounding by hand gives what the processor's own rounding gives, for whole numbers, halves and all between.
TEST(Coordinates, RoundAsTheProcessorRoundsToNearest) {
  std::mt19937 random(5);
  std::vector<float> values;
  for (int n = -5000; n <= 5000; ++n) {
    const float whole = static_cast<float>(n);
    for (const float part : {0.0f, 0.25f, 0.5f, 0.75f}) {
      values.push_back(whole + part);
      values.push_back(std::nextafter(whole + part, -1e9f));
      values.push_back(std::nextafter(whole + part, 1e9f));
    }
  }
  for (const float big : {8388607.5f, 8388608.0f, 8388609.0f, 9999999.0f, -8388607.5f, -6291456.5f}) {
    values.push_back(big);
  }
  for (int i = 0; i < 200'000; ++i) {
    const float value = std::ldexp(static_cast<float>(random()) / 4294967296.0f, static_cast<int>(random() % 26) - 2);
    values.push_back(i % 2 ? value : -value);
  }
  for (const float value : values) {
    ASSERT_EQ(Coordinate(value), std::lrint(value)) << std::hexfloat << value;
  }
}

TEST_F(MachineGraphics, WhollyOffScreenOperationsTouchNothing) {
  const std::function<void(Machine&)> kOperations[] = {
      [](Machine& m) { m.PlotPixel(640, 0, 9); },          [](Machine& m) { m.PlotPixel(-1, 0, 9); },
      [](Machine& m) { m.PlotPixel(0, 480, 9); },          [](Machine& m) { m.PlotPixel(0, -1, 9); },
      [](Machine& m) { m.PlotPixel(1e9f, -1e9f, 9); },     [](Machine& m) { m.DrawLine(-20, 0, -20, 479, 9); },
      [](Machine& m) { m.DrawLine(0, -20, 639, -20, 9); }, [](Machine& m) { m.DrawLine(640, 0, 640, 479, 9); },
      [](Machine& m) { m.DrawLine(0, 480, 700, 480, 9); }, [](Machine& m) { m.DrawLine(-50, -50, -10, -5, 9); },
      [](Machine& m) { m.DrawCircle(-100, -100, 6, 9); },  [](Machine& m) { m.DrawCircle(800, 240, 50, 9); },
      [](Machine& m) { m.FloodFill(640, 0, 9); },          [](Machine& m) { m.FloodFill(-1, -1, 9); },
      [](Machine& m) { m.FloodFill(0, 480, 9); },
  };
  machine.DrawLine(0, 0, 639, 0, 2);  // something the fills would spread into if they started
  const auto before = machine.Screen().pixels;
  for (std::size_t i = 0; i < std::size(kOperations); ++i) {
    kOperations[i](machine);
    ASSERT_EQ(machine.Screen().pixels, before) << "operation " << i;
  }
}

struct LineCase {
  int x1, y1, x2, y2;
  std::set<Point> painted;
};

std::set<Point> Row(int y, int left, int right) {
  std::set<Point> points;
  for (int x = left; x <= right; ++x) points.insert({x, y});
  return points;
}

std::set<Point> Column(int x, int top, int bottom) {
  std::set<Point> points;
  for (int y = top; y <= bottom; ++y) points.insert({x, y});
  return points;
}

TEST_F(MachineGraphics, LinesIncludeBothEndsAndClipToTheScreen) {
  const LineCase kCases[] = {
      {0, 429, 640, 429, Row(429, 0, 639)}, {640, 429, 0, 429, Row(429, 0, 639)},        {-20, 5, 5, 5, Row(5, 0, 5)},
      {7, -20, 7, 3, Column(7, 0, 3)},      {639, 470, 639, 500, Column(639, 470, 479)}, {30, 40, 30, 40, {{30, 40}}},
      {10, 12, 20, 12, Row(12, 10, 20)},
  };
  for (const LineCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ")");
    machine.ClearScreen();
    const auto before = machine.Screen().pixels;
    machine.DrawLine(static_cast<float>(c.x1), static_cast<float>(c.y1), static_cast<float>(c.x2),
                     static_cast<float>(c.y2), 6);
    ExpectScreen(before, c.painted, 6);
  }
}

// One eighth of each outline the discs below are drawn with: from the top pixel clockwise to the diagonal, as
// (right, up) offsets from the centre.
const std::map<int, std::vector<Point>> kOutlineEighths = {
    {3, {{0, 3}, {1, 3}, {2, 2}}},
    {6, {{0, 6}, {1, 6}, {2, 6}, {3, 5}, {4, 4}}},
    {8, {{0, 8}, {1, 8}, {2, 8}, {3, 7}, {4, 7}, {5, 6}, {6, 5}}},
    {9, {{0, 9}, {1, 9}, {2, 9}, {3, 8}, {4, 8}, {5, 7}, {6, 7}, {7, 6}}},
    {10, {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 9}, {5, 9}, {6, 8}, {7, 7}}},
    {12, {{0, 12}, {1, 12}, {2, 12}, {3, 12}, {4, 11}, {5, 11}, {6, 10}, {7, 10}, {8, 9}, {9, 8}}},
};

// The whole outline of radius r around (x, y): the eighth in its eight mirror images, off-screen points included.
std::set<Point> Outline(int x, int y, int r) {
  std::set<Point> points;
  for (const auto& [a, b] : kOutlineEighths.at(r)) {
    for (const int sa : {-a, a}) {
      for (const int sb : {-b, b}) {
        points.insert({x + sa, y + sb});
        points.insert({x + sb, y + sa});
      }
    }
  }
  return points;
}

// A picture around (x, y): '#' where the pixel is painted; its middle character is the centre.
std::set<Point> Picture(int x, int y, const std::vector<std::string>& rows) {
  std::set<Point> points;
  const int half = static_cast<int>(rows.size()) / 2;
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    for (int column = 0; column < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++column) {
      if (rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#') {
        points.insert({x + column - half, y + row - half});
      }
    }
  }
  return points;
}

TEST_F(MachineGraphics, SmallCirclesAreTheKnownOutlines) {
  struct Case {
    float radius;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {3,
       {"..###..",  //
        ".#...#.",  //
        "#.....#",  //
        "#.....#",  //
        "#.....#",  //
        ".#...#.",  //
        "..###.."}},
      {6,
       {"....#####....",  //
        "...#.....#...",  //
        "..#.......#..",  //
        ".#.........#.",  //
        "#...........#",  //
        "#...........#",  //
        "#...........#",  //
        "#...........#",  //
        "#...........#",  //
        ".#.........#.",  //
        "..#.......#..",  //
        "...#.....#...",  //
        "....#####...."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius);
    machine.ClearScreen();
    const auto before = machine.Screen().pixels;
    machine.DrawCircle(320, 240, c.radius, 10);
    ExpectScreen(before, Picture(320, 240, c.picture), 10);
    EXPECT_EQ(Outline(320, 240, static_cast<int>(c.radius)), Picture(320, 240, c.picture));
  }
}

// The outline and everything between its leftmost and rightmost pixel on each row, as far as it is on the screen.
std::set<Point> OnScreen(const std::set<Point>& points) {
  std::set<Point> kept;
  for (const Point& p : points) {
    if (p.first >= 0 && p.first < kScreenWidth && p.second >= 0 && p.second < kScreenHeight) kept.insert(p);
  }
  return kept;
}

std::set<Point> Disc(const std::set<Point>& outline) {
  std::map<int, std::pair<int, int>> spans;
  for (const auto& [x, y] : outline) {
    auto [it, fresh] = spans.try_emplace(y, x, x);
    it->second = {std::min(it->second.first, x), std::max(it->second.second, x)};
  }
  std::set<Point> disc;
  for (const auto& [y, span] : spans) {
    for (int x = span.first; x <= span.second; ++x) disc.insert({x, y});
  }
  return OnScreen(disc);
}

struct DiscCase {
  int x, y;
  float radius;
  int r;         // the radius as drawn
  bool crossed;  // lines of another colour run through the disc before it is drawn
};

void PrintTo(const DiscCase& c, std::ostream* os) {
  *os << "(" << c.x << ", " << c.y << ") radius " << c.radius << (c.crossed ? " crossed" : "");
}

class MachineFilledDisc : public MachineGraphics, public ::testing::WithParamInterface<DiscCase> {};

TEST_P(MachineFilledDisc, OutlineThenFillColoursExactlyOutlineAndInside) {
  const DiscCase& c = GetParam();
  if (c.crossed) {
    machine.DrawLine(0, static_cast<float>(c.y), 639, static_cast<float>(c.y), 9);
    machine.DrawLine(static_cast<float>(c.x), 0, static_cast<float>(c.x), 479, 1);
  }
  const auto before = machine.Screen().pixels;
  const std::set<Point> outline = Outline(c.x, c.y, c.r);
  machine.DrawCircle(static_cast<float>(c.x), static_cast<float>(c.y), c.radius, 10);
  ExpectScreen(before, OnScreen(outline), 10);
  // The outline reaches exactly r pixels out in the four directions.
  EXPECT_TRUE(outline.count({c.x - c.r, c.y}) && outline.count({c.x + c.r, c.y}) && outline.count({c.x, c.y - c.r}) &&
              outline.count({c.x, c.y + c.r}));
  EXPECT_FALSE(outline.count({c.x + c.r + 1, c.y}) || outline.count({c.x, c.y + c.r + 1}));
  machine.FloodFill(static_cast<float>(c.x), static_cast<float>(c.y), 10);
  ExpectScreen(before, Disc(outline), 10);
}

INSTANTIATE_TEST_SUITE_P(Discs, MachineFilledDisc,
                         ::testing::Values(DiscCase{320, 240, 6, 6, false}, DiscCase{320, 240, 6, 6, true},
                                           DiscCase{100, 200, 3, 3, false}, DiscCase{400, 100, 12, 12, true},
                                           DiscCase{50, 60, 6.5f, 6, false}, DiscCase{50, 60, 7.5f, 8, false},
                                           DiscCase{0, 0, 6, 6, false}, DiscCase{639, 479, 10, 10, true},
                                           DiscCase{3, 240, 9, 9, false}),
                         [](const auto& info) {
                           const DiscCase& c = info.param;
                           return "At" + std::to_string(c.x) + "x" + std::to_string(c.y) + "Radius" +
                                  std::to_string(static_cast<int>(c.radius * 10)) + (c.crossed ? "Crossed" : "");
                         });

TEST_F(MachineGraphics, FillOnASeedAlreadyOfTheColourChangesNothing) {
  machine.DrawCircle(320, 240, 6, 10);
  const auto before = machine.Screen().pixels;
  machine.FloodFill(326, 240, 10);  // on the outline
  EXPECT_EQ(machine.Screen().pixels, before);
  EXPECT_EQ(Pixel(320, 240), 0);
}

TEST_F(MachineGraphics, DiagonalContactHoldsTheFill) {
  // A diamond whose pixels touch only at their corners.
  std::set<Point> diamond, inside;
  for (int dy = -5; dy <= 5; ++dy) {
    for (int dx = -5; dx <= 5; ++dx) {
      const int distance = std::abs(dx) + std::abs(dy);
      if (distance == 5) diamond.insert({200 + dx, 150 + dy});
      if (distance <= 5) inside.insert({200 + dx, 150 + dy});
    }
  }
  for (const auto& [x, y] : diamond) machine.PlotPixel(static_cast<float>(x), static_cast<float>(y), 10);
  const auto before = machine.Screen().pixels;
  machine.FloodFill(200, 150, 10);
  ExpectScreen(before, inside, 10);
}

TEST_F(MachineGraphics, OnlyTheFillColourBounds) {
  // A closed box in another colour does not hold a fill: the fill takes the box too.
  machine.DrawLine(100, 100, 200, 100, 4);
  machine.DrawLine(100, 200, 200, 200, 4);
  machine.DrawLine(100, 100, 100, 200, 4);
  machine.DrawLine(200, 100, 200, 200, 4);
  machine.FloodFill(0, 0, 10);
  const auto& pixels = machine.Screen().pixels;
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t p) { return p == 10; }));
}

// Pixel by pixel, breadth first: the plainest fill there is, for the raster's fill to be checked against.
PixelBox PlainFill(Pixels& pixels, int seedX, int seedY, std::uint8_t colour) {
  PixelBox box{kScreenWidth, kScreenHeight, -1, -1};
  std::vector<Point> queue{{seedX, seedY}};
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const auto [x, y] = queue[next];
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) continue;
    std::uint8_t& pixel = pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
    if (pixel == colour) continue;
    pixel = colour;
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    queue.insert(queue.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
  }
  return box;
}

// Screens of scattered pixels, thin walls and mazes, some dense enough to break a fill into many pieces and some
// so sparse that it runs along whole rows and round the screen's edges: the fill colours what the plain fill
// colours, and gives the same box.
TEST(RasterFill, ColoursWhatAPixelByPixelFillColours) {
  std::mt19937 random(11);
  FillStack stack;
  for (int screen = 0; screen < 40; ++screen) {
    auto pixels = std::make_unique<Pixels>();
    const int density = std::vector<int>{2, 30, 45, 55, 70}[static_cast<std::size_t>(screen % 5)];
    const std::uint8_t colour = static_cast<std::uint8_t>(random() % 3);
    for (auto& pixel : *pixels) {
      pixel = static_cast<int>(random() % 100) < density ? colour : static_cast<std::uint8_t>(random() % 3);
    }
    if (screen % 4 == 1) {
      // Walls of the fill colour with gaps, as an arena's.
      for (int y = 0; y < kScreenHeight; y += 7 + screen % 5) {
        for (int x = 0; x < kScreenWidth; ++x) (*pixels)[y * kScreenWidth + x] = x % 97 == 3 ? 5 : colour;
      }
    }
    for (int seed = 0; seed < 4; ++seed) {
      const int x = seed == 0 ? 0 : seed == 1 ? kScreenWidth - 1 : static_cast<int>(random() % kScreenWidth);
      const int y = seed == 0 ? 0 : seed == 1 ? kScreenHeight - 1 : static_cast<int>(random() % kScreenHeight);
      auto expected = std::make_unique<Pixels>(*pixels);
      const PixelBox expectedBox = PlainFill(*expected, x, y, colour);
      const PixelBox box = RasterFill(*pixels, x, y, colour, stack);
      ASSERT_EQ(box, expectedBox) << "screen " << screen << ", seed (" << x << ", " << y << ")";
      ASSERT_TRUE(*pixels == *expected) << "screen " << screen << ", seed (" << x << ", " << y << ")";
    }
  }
}

// An apple is a circle and a fill from its centre in one colour; the machine knows the inside of such a disc
// by heart. Where that would differ from the fill (a pixel of the colour inside, the outline cut by the screen's
// edge or drawn over since), the screen still ends as the plain circle and fill leave it.
TEST(DiscFill, EndsAsTheCircleAndTheFillLeaveTheScreen) {
  struct Case {
    const char* what;
    int x, y;
    float radius;
    std::function<void(Machine&, Pixels&)> between;  // after the circle, before the fill
  };
  const auto plot = [](int x, int y, int colour) {
    return [=](Machine& machine, Pixels& plain) {
      machine.PlotPixel(static_cast<float>(x), static_cast<float>(y), colour);
      plain[static_cast<std::size_t>(y * kScreenWidth + x)] = static_cast<std::uint8_t>(colour);
    };
  };
  const Case cases[] = {
      {"an apple", 320, 240, 6, nullptr},
      {"a bonus", 100, 200, 3, nullptr},
      {"the smallest circles", 50, 50, 1, nullptr},
      {"a point", 60, 50, 0, nullptr},
      {"an obstacle", 200, 300, 26, nullptr},
      {"the largest known", 300, 200, 64, nullptr},
      {"beyond the largest known", 300, 200, 65, nullptr},
      {"at the screen's corner", 6, 473, 6, nullptr},
      {"at the screen's last corner", 633, 473, 6, nullptr},
      {"cut by the screen's edge", 636, 10, 6, nullptr},
      {"a pixel of the colour inside", 320, 240, 6, plot(322, 243, 10)},
      {"a pixel of the colour at the inside's last column", 320, 240, 6, plot(325, 240, 10)},
      {"the outline broken", 320, 240, 6, plot(326, 240, 0)},
  };
  std::mt19937 random(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestBackend backend;
    Machine machine(backend);
    machine.SetScreenMode(ScreenMode::Graphics);
    auto plain = std::make_unique<Pixels>();
    // Scattered pixels of three colours, none of the disc's.
    for (int i = 0; i < 40'000; ++i) {
      const int x = static_cast<int>(random() % kScreenWidth), y = static_cast<int>(random() % kScreenHeight);
      const int colour = 1 + static_cast<int>(random() % 3);
      machine.PlotPixel(static_cast<float>(x), static_cast<float>(y), colour);
      (*plain)[static_cast<std::size_t>(y * kScreenWidth + x)] = static_cast<std::uint8_t>(colour);
    }
    FillStack stack;
    for (const int colour : {10, 0}) {  // placed, then wiped
      machine.DrawCircle(static_cast<float>(c.x), static_cast<float>(c.y), c.radius, colour);
      RasterCircle(*plain, c.x, c.y, static_cast<long>(c.radius), static_cast<std::uint8_t>(colour));
      if (c.between && colour == 10) c.between(machine, *plain);
      machine.FloodFill(static_cast<float>(c.x), static_cast<float>(c.y), colour);
      const PixelBox box = RasterFill(*plain, c.x, c.y, static_cast<std::uint8_t>(colour), stack);
      ASSERT_TRUE(machine.Screen().pixels == *plain) << "colour " << colour;
      // The fill's rows, and only they, are marked changed by it (a fill that takes nothing marks none).
      const ScreenState& screen = machine.Screen();
      for (int y = 0; y < kScreenHeight && !box.Empty(); ++y) {
        ASSERT_EQ(screen.rowVersion[static_cast<std::size_t>(y)] == screen.version, y >= box.top && y <= box.bottom)
            << "row " << y << ", colour " << colour;
      }
    }
  }
}

TEST_F(MachineGraphics, FillStopsAtTheScreenEdgesWithoutWrapping) {
  // A wall in the fill colour across the screen at x = 1: the fill right of it must not come round the edge.
  machine.DrawLine(1, 0, 1, 479, 10);
  machine.FloodFill(300, 300, 10);
  for (int y = 0; y < kScreenHeight; ++y) ASSERT_EQ(Pixel(0, y), 0) << y;
  EXPECT_EQ(Pixel(639, 0), 10);
  EXPECT_EQ(Pixel(639, 479), 10);
}

}  // namespace
}  // namespace vk
