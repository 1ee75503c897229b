// Printing on the text screen and on the graphics screen's text grid, colours, and what a mode change resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/picture/IndexedPicture.h"
#include "platform/Machine.h"
#include "tests/unit/TestBackend.h"

namespace vk {
namespace {

class MachineTextScreen : public ::testing::Test {
 protected:
  // The characters of `length` cells from (row, column), as code page 437 bytes.
  std::string Cells(int row, int column, int length) const {
    std::string out;
    for (int i = 0; i < length; ++i) out += static_cast<char>(machine.Screen().Cell(row, column + i).character);
    return out;
  }
  const TextCell& Cell(int row, int column) const { return machine.Screen().Cell(row, column); }

  test::TestBackend backend;
  Machine machine{backend};
};

TEST_F(MachineTextScreen, PrintNumberHasASignPlaceAndATrailingBlank) {
  constexpr struct {
    float value;
    const char* text;
  } kCases[] = {{5, " 5 "}, {-3, "-3 "}, {0, " 0 "}, {10, " 10 "}, {-120, "-120 "}, {65536, " 65536 "}};
  for (const auto& c : kCases) {
    machine.ClearScreen();
    machine.PrintNumber(c.value, false);
    const int length = static_cast<int>(std::string(c.text).size());
    EXPECT_EQ(Cells(1, 1, length + 1), std::string(c.text) + " ") << c.value;
    EXPECT_EQ(machine.CursorColumn(), length + 1) << c.value;
  }
}

TEST_F(MachineTextScreen, Utf8TextBecomesCodePage437Cells) {
  machine.PrintText("äöÄÖ ok", false);
  EXPECT_EQ(Cells(1, 1, 7), "\x84\x94\x8E\x99 ok");
  EXPECT_EQ(machine.CursorColumn(), 8);  // one cell per character, not per byte
}

TEST_F(MachineTextScreen, OnlyWrittenCellsTakeTheColours) {
  machine.SetColour(7, 1);
  machine.MoveCursor(3, 10);
  machine.PrintText(" Info ", true);
  EXPECT_EQ(machine.CursorRow(), 4);
  EXPECT_EQ(machine.CursorColumn(), 1);
  for (int column = 1; column <= kTextColumns; ++column) {
    const bool written = column >= 10 && column < 16;
    EXPECT_EQ(Cell(3, column).background, written ? 1 : 0) << column;
  }
  // An empty text with end of line only moves the cursor.
  machine.PrintText("", true);
  EXPECT_EQ(machine.CursorRow(), 5);
  EXPECT_EQ(Cell(4, 1).background, 0);
  // Earlier text survives a later, shorter one at the same place; only the covered cells change.
  machine.SetColour(7, 0);
  machine.MoveCursor(3, 10);
  machine.PrintText("ab", false);
  EXPECT_EQ(Cells(3, 10, 6), "abnfo ");
  EXPECT_EQ(Cell(3, 11).background, 0);
  EXPECT_EQ(Cell(3, 12).background, 1);
}

TEST_F(MachineTextScreen, ClearScreenUsesTheCurrentBackgroundAndHomesTheCursor) {
  machine.MoveCursor(12, 40);
  machine.SetColour(7, 1);
  machine.ClearScreen();
  EXPECT_EQ(machine.CursorRow(), 1);
  EXPECT_EQ(machine.CursorColumn(), 1);
  EXPECT_EQ(Cell(25, 80).background, 1);
  EXPECT_EQ(Cell(25, 80).character, ' ');
  machine.SetColour(0, 0);
  machine.ClearScreen();
  EXPECT_EQ(Cell(1, 1).background, 0);
}

// The colour number a player sees at one pixel of the cell (row, column).
int Shown(const ScreenState& screen, int row, int column, int x, int y) {
  IndexedPicture picture;
  picture.Update(screen);
  return picture.Row((row - 1) * kCellHeight + y)[(column - 1) * kCellWidth + x];
}

TEST_F(MachineTextScreen, BackgroundNineShowsAsBlue) {
  machine.SetColour(7, 9);
  machine.PrintText(" ", false);
  machine.SetColour(7, 1);
  machine.PrintText(" ", false);
  EXPECT_EQ(Shown(machine.Screen(), 1, 1, 3, 8), 1);
  EXPECT_EQ(Shown(machine.Screen(), 1, 2, 3, 8), 1);
  EXPECT_EQ(Shown(machine.Screen(), 1, 3, 3, 8), 0);
  machine.SetColour(7, 9);
  machine.ClearScreen();
  EXPECT_EQ(Shown(machine.Screen(), 25, 80, 0, 0), 1);
}

TEST_F(MachineTextScreen, GraphicsScreenCellsReplaceTheirWholeCellInWhite) {
  machine.SetScreenMode(ScreenMode::Graphics);
  // Row 28 is y = 432 to 447; columns 3 to 5 are x = 16 to 39.
  machine.DrawLine(0, 431, 639, 431, 4);
  for (int y = 432; y <= 448; ++y) machine.DrawLine(8, static_cast<float>(y), 47, static_cast<float>(y), 4);
  machine.SetColour(7, 1);  // no effect on this screen
  machine.MoveCursor(28, 3);
  machine.PrintText("\xE2\x96\x88 A", false);  // a full block, a blank, a letter
  const ScreenState& screen = machine.Screen();
  int glyphPixels = 0;
  for (int y = 432; y < 448; ++y) {
    for (int x = 16; x < 24; ++x) ASSERT_EQ(screen.Pixel(x, y), 15) << x << ", " << y;
    for (int x = 24; x < 32; ++x) ASSERT_EQ(screen.Pixel(x, y), 0) << x << ", " << y;
    for (int x = 32; x < 40; ++x) {
      ASSERT_TRUE(screen.Pixel(x, y) == 15 || screen.Pixel(x, y) == 0) << x << ", " << y;
      glyphPixels += screen.Pixel(x, y) == 15;
    }
  }
  EXPECT_GT(glyphPixels, 10);
  // Around the three cells nothing changed.
  EXPECT_EQ(screen.Pixel(15, 440), 4);
  EXPECT_EQ(screen.Pixel(40, 440), 4);
  EXPECT_EQ(screen.Pixel(20, 431), 4);
  EXPECT_EQ(screen.Pixel(20, 448), 4);
  EXPECT_EQ(screen.GridCharacter(28, 5), 'A');
  EXPECT_EQ(machine.CursorColumn(), 6);
}

TEST_F(MachineTextScreen, EnteringGraphicsClearsAndResetsTextColourAndCursor) {
  machine.SetColour(7, 1);
  machine.PrintText("menu", true);
  machine.NextRandom();
  machine.SetScreenMode(ScreenMode::Graphics);
  const ScreenState& screen = machine.Screen();
  EXPECT_EQ(screen.mode, ScreenMode::Graphics);
  for (const std::uint8_t p : screen.pixels) ASSERT_EQ(p, 0);
  EXPECT_EQ(machine.CursorRow(), 1);
  EXPECT_EQ(machine.CursorColumn(), 1);
  machine.PrintText("\xE2\x96\x88", false);
  EXPECT_EQ(screen.Pixel(0, 0), 15);
  // The graphics screen has 30 text rows.
  machine.MoveCursor(30, 80);
  EXPECT_EQ(machine.CursorRow(), 30);

  // Selecting the active mode again changes nothing.
  machine.PlotPixel(300, 300, 7);
  machine.SetScreenMode(ScreenMode::Graphics);
  EXPECT_EQ(screen.Pixel(300, 300), 7);
  EXPECT_EQ(machine.CursorRow(), 30);
}

TEST_F(MachineTextScreen, EnteringTextClearsAndResetsColoursToGreyOnBlack) {
  machine.SetScreenMode(ScreenMode::Graphics);
  machine.PlotPixel(1, 1, 9);
  machine.SetScreenMode(ScreenMode::Text);
  EXPECT_EQ(machine.CursorRow(), 1);
  EXPECT_EQ(machine.CursorColumn(), 1);
  machine.PrintText("x", false);
  EXPECT_EQ(Cell(1, 1).foreground, 7);
  EXPECT_EQ(Cell(1, 1).background, 0);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 2; column <= kTextColumns; ++column) ASSERT_EQ(Cell(row, column).character, ' ');
  }
  // The active mode again: no clear, the colours stay.
  machine.SetColour(7, 1);
  machine.SetScreenMode(ScreenMode::Text);
  EXPECT_EQ(Cell(1, 1).character, 'x');
  machine.PrintText("y", false);
  EXPECT_EQ(Cell(1, 2).background, 1);
}

}  // namespace
}  // namespace vk
