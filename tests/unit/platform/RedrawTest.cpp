// Drawing again what the screen already shows: no pixel and no change for the window, unless it was drawn over.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Font.h"
#include "platform/GlyphRow.h"
#include "platform/Machine.h"
#include "platform/Raster.h"
#include "tests/unit/TestBackend.h"

namespace vk {
namespace {

class Redraw : public ::testing::Test {
 protected:
  Redraw() { machine.SetScreenMode(ScreenMode::Graphics); }

  void PrintAt(int row, int column, const std::string& text) {
    machine.MoveCursor(row, column);
    machine.PrintText(text, false);
  }
  // The wall box of a level's start and its gate, as every tick draws them.
  void DrawWallBox(float top, int gateColour) {
    machine.DrawLine(50, top, 50, 400, 9);
    machine.DrawLine(50, 400, 287, 400, 9);
    machine.DrawLine(313, 400, 550, 400, 9);
    machine.DrawLine(550, 400, 550, top, 9);
    machine.DrawLine(550, top, 50, top, 9);
    machine.DrawLine(288, 401, 312, 401, gateColour);
    machine.DrawLine(288, 402, 312, 402, gateColour);
  }
  std::uint64_t Version() const { return machine.Screen().version; }

  test::TestBackend backend;
  Machine machine{backend};
};

TEST(RedrawText, APrintOfIdenticalCellsIsNoChange) {
  test::TestBackend backend;
  Machine machine{backend};
  machine.SetColour(7, 1);
  machine.MoveCursor(5, 10);
  machine.PrintText("Kenttä: ", false);
  machine.PrintNumber(3, true);
  const ScreenState before = machine.Screen();
  machine.MoveCursor(5, 10);
  machine.PrintText("Kenttä: ", false);
  machine.PrintNumber(3, true);
  EXPECT_EQ(machine.Screen().version, before.version);
  EXPECT_EQ(machine.CursorRow(), 6);
  // Another character, or the same in other colours, is a change.
  const struct {
    int foreground, background;
    const char* text;
  } kCases[] = {{7, 1, "Kenttö"}, {7, 9, "Kenttä"}, {15, 1, "Kenttä"}};
  for (const auto& c : kCases) {
    const std::uint64_t version = machine.Screen().version;
    machine.SetColour(c.foreground, c.background);
    machine.MoveCursor(5, 10);
    machine.PrintText(c.text, false);
    EXPECT_GT(machine.Screen().version, version) << c.text << " in " << c.foreground << " on " << c.background;
  }
}

// A number printed where the same number already stands is no change; any other number is printed.
TEST_F(Redraw, ANumberAgainIsNoChangeAnotherIsPrinted) {
  const struct {
    float shown, printed;
    const char* cells;
  } kCases[] = {{7, 7, " 7 "}, {7, 8, " 8 "}, {3, -3, "-3 "}, {12, 1, " 1 "}, {1, 1.75f, " 1 "}, {0, -0.0f, " 0 "}};
  for (const auto& c : kCases) {
    machine.ClearScreen();
    for (const float value : {c.shown, c.shown, c.printed}) {
      machine.MoveCursor(28, 5);
      machine.PrintNumber(value, false);
    }
    const std::uint64_t version = Version();
    machine.MoveCursor(28, 5);
    machine.PrintNumber(c.printed, false);
    EXPECT_EQ(Version(), version) << c.printed << " again";
    EXPECT_EQ(machine.CursorColumn(), 8) << c.printed;
    std::string cells;
    for (int column = 5; column <= 8; ++column) cells += static_cast<char>(machine.Screen().GridCharacter(28, column));
    EXPECT_EQ(cells, std::string(c.cells) + " ") << c.shown << " then " << c.printed;
  }
}

TEST_F(Redraw, TheStatusLineAndWallBoxDrawnAgainAreNoChange) {
  PrintAt(28, 1, "(H)idastuksia jäljellä: ");
  machine.PrintNumber(5, true);
  DrawWallBox(25, 2);
  const ScreenState before = machine.Screen();
  PrintAt(28, 1, "(H)idastuksia jäljellä: ");
  machine.PrintNumber(5, true);
  DrawWallBox(25, 2);
  EXPECT_EQ(Version(), before.version);
  EXPECT_EQ(machine.Screen().pixels, before.pixels);
  EXPECT_EQ(machine.CursorRow(), 29);
  EXPECT_EQ(machine.CursorColumn(), 1);
}

// A print known shown on the graphics screen means nothing on the text screen: there it is printed.
TEST_F(Redraw, APrintShownInGraphicsIsPrintedInText) {
  for (int i = 0; i < 2; ++i) {
    PrintAt(3, 4, "Kenttä: ");
    machine.PrintNumber(2, false);
  }
  machine.SetScreenMode(ScreenMode::Text);
  PrintAt(3, 4, "Kenttä: ");
  machine.PrintNumber(2, false);
  std::string cells;
  for (int column = 4; column <= 14; ++column) cells += static_cast<char>(machine.Screen().Cell(3, column).character);
  EXPECT_EQ(cells, "Kentt\x84:  2 ");
  EXPECT_EQ(machine.CursorColumn(), 15);
}

// Whatever spoils a cell or a line, the next print or line draws it whole again, and the window hears of it.
TEST_F(Redraw, WhatWasDrawnOverIsDrawnAgain) {
  const struct {
    const char* what;
    std::function<void(Machine&)> spoil;
  } kCases[] = {
      {"the tail erased on a glyph", [](Machine& m) { m.PlotPixel(9, 437, 0); }},
      {"an apple bite across the box", [](Machine& m) { m.PlotPixel(50, 200, 0); }},
      {"a turn strip across the box bottom", [](Machine& m) { m.DrawLine(100, 401, 100, 381, 0); }},
      {"a turn strip along the box top", [](Machine& m) { m.DrawLine(60, 25, 80, 25, 0); }},
      {"a disc over the gate", [](Machine& m) { m.DrawCircle(300, 401, 3, 10); }},
      {"a fill that reaches the status line", [](Machine& m) { m.FloodFill(0, 479, 4); }},
      {"the gate drawn open", [](Machine& m) { m.DrawLine(288, 401, 312, 401, 0); }},
      {"another character in the cell",
       [](Machine& m) {
         m.MoveCursor(28, 2);
         m.PrintText("x", false);
       }},
      {"the text scrolled up",
       [](Machine& m) {
         m.MoveCursor(30, 1);
         m.PrintText("", true);
       }},
  };
  for (const auto& c : kCases) {
    machine.ClearScreen();
    PrintAt(28, 1, "(H)idastuksia");
    DrawWallBox(25, 2);
    const ScreenState whole = machine.Screen();
    c.spoil(machine);
    const std::uint64_t spoilt = Version();
    PrintAt(28, 1, "(H)idastuksia");
    DrawWallBox(25, 2);
    // The cells of the text and every pixel of the box and the gate are as first drawn.
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const bool text = y >= 432 && y <= 447 && x < 13 * kCellWidth;
        const bool box = ((y == 25 || y == 400) && x >= 50 && x <= 550 && !(x > 287 && x < 313)) ||
                         ((x == 50 || x == 550) && y >= 25 && y <= 400);
        const bool gate = (y == 401 || y == 402) && x >= 288 && x <= 312;
        if (!text && !box && !gate) continue;
        ASSERT_EQ(machine.Screen().Pixel(x, y), whole.Pixel(x, y)) << c.what << ": pixel (" << x << ", " << y << ")";
      }
    }
    EXPECT_GT(Version(), spoilt) << c.what;
  }
}

// Random drawing in a small corner, where lines, glyphs, discs and fills keep meeting, against a plain drawing
// of each operation with nothing left out.
TEST_F(Redraw, RandomDrawingMatchesDrawingEverythingEveryTime) {
  std::mt19937 random(11);
  const auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // A few lines that come again and again, as the box and the gate do, two of them in the same place.
  struct Line {
    int x1, y1, x2, y2, colour;
  };
  // The last two lie within others, as the wall box's sides do once the wall has come down a row.
  const Line kLines[] = {{2, 420, 2, 470, 9},   {2, 470, 40, 470, 9},  {2, 420, 40, 420, 9}, {20, 430, 30, 430, 0},
                         {20, 430, 30, 430, 2}, {40, 420, 40, 470, 9}, {5, 440, 35, 460, 6}, {-5, 450, 10, 450, 9},
                         {2, 431, 2, 470, 9},   {40, 470, 40, 433, 9}};
  const std::string kCharacters = "ab ä";
  Pixels plain{};
  for (int step = 0; step < 4'000; ++step) {
    const Pixels before = machine.Screen().pixels;
    plain = before;
    const std::uint64_t version = Version();
    const int colour = std::vector<int>{0, 2, 9, 15}[static_cast<std::size_t>(below(4))];
    const int x = below(48), y = 416 + below(64);
    const int what = below(100);
    std::string done;
    if (what < 40) {
      const Line& line = kLines[below(10)];
      machine.DrawLine(line.x1, line.y1, line.x2, line.y2, line.colour);
      RasterLine(plain, line.x1, line.y1, line.x2, line.y2, static_cast<std::uint8_t>(line.colour));
      done = "a line of the set";
    } else if (what < 50) {
      const int x2 = below(2) ? x : below(48), y2 = x2 == x ? 416 + below(64) : y;
      machine.DrawLine(x, y, x2, y2, colour);
      RasterLine(plain, x, y, x2, y2, static_cast<std::uint8_t>(colour));
      done = "a line";
    } else if (what < 65) {
      machine.PlotPixel(x, y, colour);
      plain[y * kScreenWidth + x] = static_cast<std::uint8_t>(colour);
      done = "a pixel";
    } else if (what < 70) {
      machine.DrawCircle(x, y, 3, colour);
      RasterCircle(plain, x, y, 3, static_cast<std::uint8_t>(colour));
      done = "a circle";
    } else if (what < 71) {
      machine.FloodFill(x, y, colour);
      FillStack stack;
      RasterFill(plain, x, y, static_cast<std::uint8_t>(colour), stack);
      done = "a fill";
    } else {
      // One to three characters within a row, so that the cursor never wraps, or a number of one digit.
      const int row = 27 + below(4), column = 1 + below(4);
      std::string text;
      std::vector<std::uint8_t> cells;
      if (what < 85) {
        const float number = std::vector<float>{0.0f, -0.0f, 7.0f, -3.0f}[static_cast<std::size_t>(below(4))];
        machine.MoveCursor(row, column);
        machine.PrintNumber(number, false);
        text = std::to_string(number);
        cells = {static_cast<std::uint8_t>(number < 0 ? '-' : ' '),
                 static_cast<std::uint8_t>('0' + static_cast<int>(number < 0 ? -number : number)), ' '};
      } else {
        for (int n = 1 + below(3); n > 0; --n) {
          const std::size_t pick = static_cast<std::size_t>(below(4));
          text += pick == 3 ? "ä" : std::string(1, kCharacters[pick]);
          cells.push_back(pick == 3 ? 0x84 : static_cast<std::uint8_t>(kCharacters[pick]));
        }
        PrintAt(row, column, text);
      }
      for (std::size_t i = 0; i < cells.size(); ++i) {
        std::uint8_t* out =
            &plain[(row - 1) * kCellHeight * kScreenWidth + (column - 1 + static_cast<int>(i)) * kCellWidth];
        for (int glyphRow = 0; glyphRow < kCellHeight; ++glyphRow, out += kScreenWidth) {
          DrawGlyphRow(kFont[cells[i]][static_cast<std::size_t>(glyphRow)], 15, 0, out);
        }
      }
      done = "a print of \"" + text + "\"";
    }
    ASSERT_EQ(machine.Screen().pixels, plain) << "step " << step << ": " << done;
    if (plain != before) {
      ASSERT_GT(Version(), version) << "step " << step << ": " << done << " is a change";
    }
  }
}

}  // namespace
}  // namespace vk
