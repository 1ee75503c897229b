// The machine the game is written for: text and graphics screens, keyboard, clock and random numbers, in memory.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/Coordinate.h"
#include "platform/DiscFill.h"
#include "platform/DrawingMemory.h"
#include "platform/Keyboard.h"
#include "platform/LineEntry.h"
#include "platform/RandomGenerator.h"
#include "platform/Raster.h"
#include "platform/ScreenState.h"
#include "platform/ShownPrints.h"

namespace vk {

// Every operation the menus, screens and game use to reach the display, the keyboard and the clock. The
// state is plain memory; time, keys and presenting are the back end's.
class Machine {
 public:
  explicit Machine(Backend& backend);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Text screen and keyboard.
  void SetScreenMode(ScreenMode mode);
  void ClearScreen();
  void SetColour(int foreground, int background);
  void MoveCursor(int row, int column) {
    cursor_.row = std::clamp(row, 1, screen_.mode == ScreenMode::Text ? kTextRows : kGridRows);
    cursor_.column = std::clamp(column, 1, kTextColumns);
  }
  // Inline: the status line is printed on every tick as it already stands, and the same print at the same
  // place, none of its cells changed since, returns at once. Only the graphics screen's prints are watched
  // (none is untouched in text mode), so a print in text mode is never found.
  void PrintText(std::string_view utf8, bool endLine) {
    if (const int end = shownPrints_.EndOfText(cursor_, utf8, drawn_.Untouched())) return Repeated(end, endLine);
    PrintTextAnew(utf8, endLine);
  }
  void PrintNumber(float value, bool endLine) {
    if (const int end = shownPrints_.EndOfNumber(cursor_, value, drawn_.Untouched())) return Repeated(end, endLine);
    PrintNumberAnew(value, endLine);
  }
  std::string PollKey();
  std::string WaitKey();
  std::string ReadLine(std::string_view prompt);  // returns UTF-8
  [[noreturn]] void EndProgram();

  // Graphics screen, time and random numbers.
  // Inline, as is ReadPixel: the wall box, the gate and the lives marks are drawn, and the worm's path read,
  // on every tick. Where such a line still stands whole, drawing it again would change no pixel.
  void DrawLine(float x1, float y1, float x2, float y2, int colour) {
    const auto ink = static_cast<std::uint8_t>(colour & 15);
    if (!drawn_.ShowsLine(x1, y1, x2, y2, ink)) DrawLineAnew({x1, y1, x2, y2, ink});
  }
  void DrawCircle(float x, float y, float radius, int colour);
  void FloodFill(float x, float y, int colour);
  void PlotPixel(float x, float y, int colour) {
    const long px = Coordinate(x), py = Coordinate(y);
    if (!OnScreen(px, py)) return;
    const auto ink = static_cast<std::uint8_t>(colour & 15);
    screen_.pixels[py * kScreenWidth + px] = ink;
    drawn_.PixelDrawn(static_cast<int>(px), static_cast<int>(py), ink);
    ChangedRow(static_cast<int>(py));
  }
  int ReadPixel(float x, float y) const {
    const long px = Coordinate(x), py = Coordinate(y);
    return OnScreen(px, py) ? screen_.pixels[py * kScreenWidth + px] : -1;
  }
  // Inline, as are NextRandom and Floor: the game draws several random numbers a tick, each after a reseed
  // from the clock.
  float TimeOfDay() {
    if (!clockFresh_) ReadClock();
    return clockReading_;
  }
  void Reseed(float seed) { random_.Reseed(seed); }
  float NextRandom() {
    if (++drawsSinceTick_ > kRunawayDraws) RunAway();
    return random_.Next();
  }
  static double Floor(double x) {
    // By hand, which the compiler keeps inline: toward zero, one down below it, the sign kept for -0.
    if (!(std::fabs(x) < 4503599627370496.0)) return x;  // 2^52 and beyond every double is whole; NaN stays
    const auto toward = static_cast<double>(static_cast<std::int64_t>(x));
    return std::copysign(toward > x ? toward - 1 : toward, x);
  }
  static int RoundToInt(float x);

  // A game tick's busy-wait of `counts` increments: the time it stands for is the back end's.
  void SpendDelay(float counts);

  // The screen and keyboard that the back end is handed, for whoever runs the machine (a runner, a test).
  const ScreenState& Screen() const { return screen_; }
  Keyboard& Keys() { return keyboard_; }
  // For tests and developers' tools that look inside the machine.
  std::uint32_t RandomState() const { return random_.State(); }
  int CursorRow() const { return cursor_.row; }
  int CursorColumn() const { return cursor_.column; }
  std::uint64_t TickCount() const { return ticks_; }
  bool HasKeptScanCode() const { return keptScanCode_.has_value(); }
  // Where ReadLine puts the next typed character while it waits for a key; nothing at other times.
  std::optional<LineEntry> WaitingLine() const {
    if (!lineWaiting_) return std::nullopt;
    return LineEntry{cursor_.row, cursor_.column, lineInsert_, foreground_};
  }
  // The next TimeOfDay reads the clock afresh (for tests that move the clock within a tick).
  void InvalidateClock() { clockFresh_ = false; }

  // The number of random draws after which a tick counts as running away.
  static constexpr std::uint64_t kRunawayDraws = 1'000'000;

 private:
  // The print from `at` to before the cursor found every character shown: watched from now on.
  void Watch(std::size_t print, const PrintPlace& at) {
    drawn_.Watch(print, static_cast<int>(CellIndex(at.row, at.column)),
                 static_cast<int>(CellIndex(at.row, at.column)) + cursor_.column - at.column - 1);
  }
  // A print on the graphics screen that changed nothing is made again: the cursor moves as printing would.
  void Repeated(int endColumn, bool endLine) {
    if (!endLine) {
      cursor_.column = endColumn;
    } else if (cursor_.column = 1; cursor_.row < kGridRows) {
      ++cursor_.row;
    } else {
      ScrollTextUp();
    }
  }
  void PrintTextAnew(std::string_view utf8, bool endLine);
  void PrintNumberAnew(float value, bool endLine);
  // Prints from the cursor; true when every character was already shown as printing would draw it.
  bool PutText(std::string_view utf8);
  // Writes one character at the cursor and moves it on; false if the cell already showed it so.
  bool PutCharacter(std::uint8_t character);
  bool WriteCharacter(std::size_t cell, std::uint8_t character);
  void NewLine() {
    cursor_.column = 1;
    if (cursor_.row < (screen_.mode == ScreenMode::Text ? kTextRows : kGridRows)) {
      ++cursor_.row;
    } else {
      ScrollTextUp();
    }
  }
  void ScrollTextUp();
  void DrawLineAnew(const LineCall& call);
  void ReadClock();
  void RunAway();
  void EchoLine(int startRow, int startColumn, const std::string& line, std::size_t shownLength);
  std::string TakeKey(bool byTickPoll);
  // The rest of a poll that found a key, or found none just after another found none.
  std::string PolledKey(bool tickPoll);
  void WaitForKeyInBuffer();
  // The screen changed: in the graphics screen, in the rows marked since the last change, or (none marked)
  // anywhere.
  void Changed() {
    ++screen_.version;
    const bool marked = changedTop_ <= changedBottom_;
    std::fill(screen_.rowVersion.begin() + (marked ? changedTop_ : 0),
              screen_.rowVersion.begin() + (marked ? changedBottom_ + 1 : kScreenHeight), screen_.version);
    changedTop_ = kScreenHeight;
    changedBottom_ = -1;
  }
  // The one row y of the graphics screen changed. Nothing else is marked: every drawing that marks rows
  // ends with Changed().
  void ChangedRow(int y) {
    ++screen_.version;
    screen_.rowVersion[static_cast<std::size_t>(y)] = screen_.version;
  }
  // The graphics screen's rows top to bottom (clipped to it) changed, with the next Changed().
  void MarkRows(long top, long bottom) {
    changedTop_ = std::min<int>(changedTop_, static_cast<int>(std::max(top, 0L)));
    changedBottom_ = std::max<int>(changedBottom_, static_cast<int>(std::min<long>(bottom, kScreenHeight - 1)));
  }
  // All that the back end is handed at each call.
  Console Handed() { return {keyboard_, screen_, WaitingLine()}; }

  Backend& backend_;
  ScreenState screen_{};
  DrawingMemory drawn_{};
  Keyboard keyboard_{};
  RandomGenerator random_{};
  PrintPlace cursor_{1, 1};
  int foreground_ = 7;
  int background_ = 0;
  std::optional<char> keptScanCode_;  // kept apart from its value: an extended key's code may be NUL
  bool lastPollEmpty_ = false;
  bool lineWaiting_ = false;
  bool lineInsert_ = false;
  bool nextPollIsTickPoll_ = false;
  bool clockFresh_ = false;
  float clockReading_ = 0.0f;
  std::uint64_t drawsSinceTick_ = 0;
  std::uint64_t ticks_ = 0;
  FillStack fillStack_;
  // The circle last drawn, while nothing has been drawn since (the screen still at the version it left): a fill
  // from its centre in its colour takes just its inside.
  struct CircleDrawn {
    bool drawn = false;
    long x = 0, y = 0, radius = 0;
    std::uint8_t colour = 0;
    std::uint64_t version = 0;
  };
  CircleDrawn lastCircle_{};
  DiscFills discFills_{};
  ShownPrints shownPrints_{};
  static_assert(ShownPrints::kPrints <= DrawingMemory::kWatches, "each remembered print is watched");
  int changedTop_ = kScreenHeight;  // the rows marked changed, none while top > bottom
  int changedBottom_ = -1;
};

}  // namespace vk
