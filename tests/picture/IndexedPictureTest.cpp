// The palette picture shows each cell's glyph and each graphics pixel, and tells exactly which rows (and which
// columns of them) changed.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "hosts/picture/IndexedPicture.h"
#include "platform/Backend.h"
#include "platform/Machine.h"

namespace vk {
namespace {

// Fills the cells and the pixels whatever the mode, so a screen switched from one mode to the
// other still has a full picture to show. The generator is seeded, so a seed gives the same screen
// on each run.
ScreenState RandomScreen(ScreenMode mode, unsigned seed) {
  std::mt19937 random(seed);
  ScreenState screen;
  screen.mode = mode;
  for (TextCell& cell : screen.text) {
    cell.character = static_cast<std::uint8_t>(random());
    // Colours 0 to 31 go beyond the sixteen that can be shown, so the picture has to reduce them:
    // 30 shows as 14. Backgrounds likewise go up to 15, though just their low three bits show.
    cell.foreground = static_cast<std::uint8_t>(random() % 32);
    cell.background = static_cast<std::uint8_t>(random() % 16);
  }
  for (std::uint8_t& pixel : screen.pixels) pixel = static_cast<std::uint8_t>(random() % 16);
  return screen;
}

// Goes from the top down, so the result is in ascending order and compares directly with lists
// made by Rows.
std::vector<int> ChangedRows(const IndexedPicture& picture) {
  std::vector<int> rows;
  for (int y = 0; y < picture.Height(); ++y) {
    if (picture.RowChanged(y)) rows.push_back(y);
  }
  return rows;
}

// Rows(32, 16) gives 32 to 47, the pixel rows of text row 3.
std::vector<int> Rows(int first, int count) {
  std::vector<int> rows(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) rows[static_cast<std::size_t>(i)] = first + i;
  return rows;
}

// The letter F of the font, as a player sees it: '#' ink, '.' paper.
constexpr const char* kLetterF[kCellHeight] = {
    "........", "........", "........", "........", ".######.", ".#......", ".#......", ".#......",
    ".#####..", ".#......", ".#......", ".#......", ".#......", ".#......", "........", "........",
};

TEST(IndexedPicture, DrawsATextCellAsItsGlyphInInkOnPaper) {
  struct Case {
    int row, column;
    TextCell cell;
    int ink, paper;  // as shown: the foreground modulo 16, the background's low three bits
  };
  // The first and last cells catch a slip in the 1-based positions: row 25, column 80 starts at
  // pixel 632,384 and ends exactly at the 640x400 corner. The last two have colours that must be
  // reduced: 30 on 9 shows as 14 on 1, and 16 on 12 as 0 on 4.
  const Case cases[] = {
      {1, 1, {'F', 14, 1}, 14, 1},
      {25, 80, {'F', 30, 9}, 14, 1},
      {13, 41, {'F', 16, 12}, 0, 4},
  };
  for (const Case& c : cases) {
    ScreenState screen;  // blank cells, colour 7 on 0
    screen.Cell(c.row, c.column) = c.cell;
    IndexedPicture picture;
    picture.Update(screen);
    ASSERT_EQ(picture.Height(), 400);
    const int left = (c.column - 1) * kCellWidth, top = (c.row - 1) * kCellHeight;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < IndexedPicture::kWidth; ++x) {
        // Outside the cell under test the screen is blank on paper 0, so a glyph drawn one pixel
        // out of place fails here too.
        int expected = 0;
        if (x >= left && x < left + kCellWidth && y >= top && y < top + kCellHeight) {
          expected = kLetterF[y - top][x - left] == '#' ? c.ink : c.paper;
        }
        ASSERT_EQ(picture.Row(y)[x], expected) << "cell " << c.row << "," << c.column << " at " << x << "," << y;
      }
    }
  }
}

TEST(IndexedPicture, ShowsTheGraphicsScreenNumberForNumber) {
  struct Pixel {
    int x, y, colour;
  };
  // The four corners catch wrong row or column arithmetic, and the neighbours at 320 and 321
  // differ in colour, so swapping them would show. No colour is 0, which the count of lit pixels
  // below relies on.
  const Pixel pixels[] = {{0, 0, 15}, {639, 0, 4}, {0, 479, 2}, {639, 479, 9}, {320, 240, 12}, {321, 240, 6}};
  ScreenState screen;
  screen.mode = ScreenMode::Graphics;
  for (const Pixel& p : pixels) screen.pixels[p.y * kScreenWidth + p.x] = static_cast<std::uint8_t>(p.colour);
  // The text grid is what was written, not what is drawn: the picture shows the pixels alone.
  screen.grid.fill('F');
  IndexedPicture picture;
  picture.Update(screen);
  ASSERT_EQ(picture.Height(), 480);
  int lit = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < IndexedPicture::kWidth; ++x) lit += picture.Row(y)[x] != 0;
  }
  // With the six pixels checked one by one below, this count proves that nothing else was lit,
  // such as glyphs from the text grid.
  EXPECT_EQ(lit, 6);
  for (const Pixel& p : pixels) EXPECT_EQ(picture.Row(p.y)[p.x], p.colour) << p.x << "," << p.y;
}

TEST(IndexedPicture, MarksTheRowsAndColumnsThatChanged) {
  using Columns = IndexedPicture::Columns;
  struct Case {
    const char* what;
    ScreenMode mode;
    void (*change)(ScreenState&);
    std::vector<int> changed;
    // The right edge is exclusive: a change in pixel 7 alone is {7, 8}.
    std::vector<Columns> columns;  // of each changed row, or one for them all
  };
  // Text changes count by whole cells: a new character marks all 16 rows of its cell, even those
  // where the two glyphs look alike. A raised version with the same contents marks nothing, and a
  // change of mode marks all 480 rows at full width.
  const Case cases[] = {
      {"nothing", ScreenMode::Graphics, [](ScreenState&) {}, {}, {}},
      {"written over alike", ScreenMode::Text, [](ScreenState& s) { ++s.version; }, {}, {}},
      {"one pixel",
       ScreenMode::Graphics,
       [](ScreenState& s) { s.pixels[100 * kScreenWidth + 7] ^= 1; },
       {100},
       {{7, 8}}},
      {"two pixels",
       ScreenMode::Graphics,
       [](ScreenState& s) {
         s.pixels[0] ^= 1;
         // The last pixel of the screen: row 479, column 639.
         s.pixels[480 * kScreenWidth - 1] ^= 1;
       },
       {0, 479},
       {{0, 1}, {639, 640}}},
      {"two pixels of a row",
       ScreenMode::Graphics,
       [](ScreenState& s) {
         // One span is kept for a row, so it runs from the first changed pixel to the last, 13 to
         // 318, with the unchanged ones between them included.
         s.pixels[200 * kScreenWidth + 13] ^= 1;
         s.pixels[200 * kScreenWidth + 318] ^= 1;
       },
       {200},
       {{13, 319}}},
      {"a character",
       ScreenMode::Text,
       [](ScreenState& s) { s.Cell(3, 80).character ^= 1; },
       Rows(32, 16),
       {{632, 640}}},
      {"two characters",
       ScreenMode::Text,
       [](ScreenState& s) {
         // Cells 10 and 20 cover pixels 72 to 79 and 152 to 159, which join into the span 72 to
         // 160.
         s.Cell(3, 10).character ^= 1;
         s.Cell(3, 20).foreground ^= 1;
       },
       Rows(32, 16),
       {{72, 160}}},
      {"a colour", ScreenMode::Text, [](ScreenState& s) { s.Cell(25, 1).background ^= 1; }, Rows(384, 16), {{0, 8}}},
      {"the mode", ScreenMode::Text, [](ScreenState& s) { s.mode = ScreenMode::Graphics; }, Rows(0, 480), {{0, 640}}},
  };
  for (const Case& c : cases) {
    ScreenState screen = RandomScreen(c.mode, 9);
    IndexedPicture picture;
    picture.Update(screen);
    EXPECT_TRUE(picture.AnyChanged()) << c.what;
    // Drops the marks of the first drawing, so those read below can come only from the one change.
    picture.ClearChanged();
    c.change(screen);
    picture.Update(screen);
    EXPECT_EQ(ChangedRows(picture), c.changed) << c.what;
    EXPECT_EQ(picture.AnyChanged(), !c.changed.empty()) << c.what;
    for (std::size_t i = 0; i < c.changed.size(); ++i) {
      // A case with no changed rows may leave its columns empty, as this loop then never runs.
      const Columns expected = c.columns.size() == 1 ? c.columns[0] : c.columns[i];
      EXPECT_EQ(picture.ChangedColumns(c.changed[i]), expected) << c.what << " row " << c.changed[i];
    }
    // What changed was drawn, and only that: the picture is the changed screen's.
    IndexedPicture fresh;
    fresh.Update(screen);
    for (int y = 0; y < picture.Height(); ++y) {
      ASSERT_EQ(std::memcmp(picture.Row(y), fresh.Row(y), IndexedPicture::kWidth), 0) << c.what << " row " << y;
    }
  }
}

// A line entry's cursor: drawn over its cell's lower lines in its colour, and a blink or a move changes only
// the glyph lines it covers, after which the cell shows its text again exactly.
TEST(IndexedPicture, DrawsTheCursorAndChangesOnlyItsLines) {
  // Row, column, insert state and colour. The cursor covers the last two lines of its cell, or the
  // lower eight when insert is on.
  const TextCursor under{5, 10, false, 14}, half{5, 10, true, 14}, moved{6, 1, false, 14};
  struct Step {
    const char* what;
    std::optional<TextCursor> cursor;
    std::vector<int> changed;
  };
  // The steps run in order on one picture, so each list of rows is the difference from the step
  // before. Text row 5 starts at pixel row 64, which puts the plain cursor on rows 78 and 79 and
  // the insert one on 72 to 79.
  const Step steps[] = {
      {"shown", under, Rows(4 * 16 + 14, 2)},
      {"still", under, {}},
      {"hidden", std::nullopt, Rows(4 * 16 + 14, 2)},
      {"after Insert", half, Rows(4 * 16 + 8, 8)},
      {"moved", moved,
       [] {
         // A move touches two places: rows 72 to 79, where the old cursor gives way to the text,
         // and rows 94 and 95, where the new one appears.
         std::vector<int> rows = Rows(4 * 16 + 8, 8);
         for (int y : Rows(5 * 16 + 14, 2)) rows.push_back(y);
         return rows;
       }()},
  };
  const ScreenState screen = RandomScreen(ScreenMode::Text, 4);
  // Never given a cursor, so it holds what must show wherever the cursor is not.
  IndexedPicture bare;
  bare.Update(screen);
  IndexedPicture picture;
  picture.Update(screen);
  for (const Step& step : steps) {
    picture.ClearChanged();
    picture.Update(screen, step.cursor);
    EXPECT_EQ(ChangedRows(picture), step.changed) << step.what;
    for (const int y : step.changed) {
      const IndexedPicture::Columns columns = picture.ChangedColumns(y);
      // Holds for the move as well, because the old and new cursors share no pixel row; on a
      // shared row the span would have to reach across both cells.
      EXPECT_EQ(columns.right - columns.left, kCellWidth) << step.what << " row " << y;  // the cursor's cell
    }
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < IndexedPicture::kWidth; ++x) {
        const TextCursor* c = step.cursor ? &*step.cursor : nullptr;
        const bool covered = c != nullptr && x / kCellWidth == c->column - 1 && y / kCellHeight == c->row - 1 &&
                             y % kCellHeight >= (c->insert ? 8 : 14);
        ASSERT_EQ(picture.Row(y)[x], covered ? 14 : bare.Row(y)[x]) << step.what << " at " << x << "," << y;
      }
    }
  }
  // A row written anew keeps its cursor; the graphics screen has none.
  ScreenState written = screen;
  // Changes another cell in the cursor's text row, so redrawing that row must not wipe the cursor
  // from column 1. Pixel row 95 is the cursor's last line.
  written.Cell(6, 40).character ^= 1;
  picture.Update(written, moved);
  EXPECT_EQ(picture.Row(5 * 16 + 15)[0], 14);
  written.mode = ScreenMode::Graphics;
  picture.Update(written, moved);
  // The cursor is still passed in, but in graphics mode the screen's own pixel must show there.
  EXPECT_EQ(picture.Row(5 * 16 + 15)[0], written.Pixel(0, 5 * 16 + 15));
}

// The clock stands still and the other calls do nothing, so the test's drawing depends on no real
// input or time.
class NoBackend final : public Backend {
 public:
  int ReadClock() override { return 0; }
  void CheckInput(Console) override {}
  void AwaitKey(Console) override {}
  void AwaitKeyBriefly(Console) override {}
  void SpendTickDelay(Console, float) override {}
  void OnRunawayDraws(Console) override {}
};

// Following a machine's screen, the picture looks only at the rows its drawing marked: after every kind of
// drawing it is still exactly the picture of the whole screen.
TEST(IndexedPicture, FollowsAMachinesDrawingRowByRow) {
  NoBackend backend;
  Machine machine(backend);
  machine.SetScreenMode(ScreenMode::Graphics);
  IndexedPicture followed;
  followed.Update(machine.Screen());
  std::mt19937 random(5);
  // Gives -100 to limit + 99, so shapes also start, end or lie wholly off the screen. The cast to
  // int comes before the subtraction because the generator's numbers are unsigned and would wrap
  // instead of going negative.
  auto at = [&](int limit) { return static_cast<float>(static_cast<int>(random() % (limit + 200)) - 100); };
  for (int step = 0; step < 400; ++step) {
    const int colour = static_cast<int>(random() % 16);
    switch (random() % 6) {
      case 0: machine.DrawLine(at(640), at(480), at(640), at(480), colour); break;
      case 1: machine.DrawLine(at(640), 100, at(640), 100, colour); break;
      case 2: machine.DrawCircle(at(640), at(480), static_cast<float>(random() % 60), colour); break;
      case 3: machine.FloodFill(at(640), at(480), colour); break;
      case 4: machine.PlotPixel(at(640), at(480), colour); break;
      case 5:
        // Rows go up to 30, not 25, because 30 rows of 16 lines fill the 480 of the graphics
        // screen.
        machine.MoveCursor(static_cast<int>(random() % 30) + 1, static_cast<int>(random() % 80) + 1);
        // The second text is an x and a two-byte UTF-8 letter, so its length in bytes differs from
        // its length in characters.
        machine.PrintText(step % 2 ? "Omenia 3" : "x\xC3\xA4", step % 7 == 0);
        break;
    }
    followed.Update(machine.Screen());
    // Built from nothing at each step, it has no earlier state to rely on. A row that a drawing
    // changed without marking stays stale in the followed picture and differs here, at the very
    // step that caused it.
    IndexedPicture whole;
    whole.Update(machine.Screen());
    for (int y = 0; y < kScreenHeight; ++y) {
      ASSERT_EQ(std::memcmp(followed.Row(y), whole.Row(y), IndexedPicture::kWidth), 0)
          << "step " << step << " row " << y;
    }
  }
}

}  // namespace
}  // namespace vk
