// The machine's text screen and keyboard: modes, colours, cursor, printing, key reads and line input.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/Cp437.h"
#include "platform/Font.h"
#include "platform/GlyphRow.h"
#include "platform/InputValue.h"
#include "platform/Machine.h"
#include "platform/ProgramEnd.h"

namespace vk {
namespace {

// The longest entry line, as on the machines the game was made for; further keys are ignored.
constexpr std::size_t kMaxLineLength = 255;

int TextRowsOf(ScreenMode mode) {
  return mode == ScreenMode::Text ? kTextRows : kGridRows;
}

}  // namespace

void Machine::SetScreenMode(ScreenMode mode) {
  if (mode == screen_.mode) return;
  screen_.mode = mode;
  foreground_ = mode == ScreenMode::Text ? 7 : 15;
  background_ = 0;
  screen_.text.fill(TextCell{' ', 7, 0});
  screen_.pixels.fill(0);
  screen_.grid.fill(' ');
  drawn_.Forget();
  cursor_.row = 1;
  cursor_.column = 1;
  Changed();
}

void Machine::ClearScreen() {
  if (screen_.mode == ScreenMode::Text) {
    screen_.text.fill(TextCell{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)});
  } else {
    screen_.pixels.fill(0);
    screen_.grid.fill(' ');
    drawn_.Forget();
  }
  cursor_.row = 1;
  cursor_.column = 1;
  Changed();
}

void Machine::SetColour(int foreground, int background) {
  if (screen_.mode != ScreenMode::Text) return;
  foreground_ = foreground & 31;
  background_ = background & 15;
}

// Inline: the status line is printed character by character on every tick.
inline bool Machine::PutCharacter(std::uint8_t character) {
  // A character written past the last column goes to the start of the next row.
  if (cursor_.column > kTextColumns) NewLine();
  const std::size_t cell = CellIndex(cursor_.row, cursor_.column);
  ++cursor_.column;
  if (screen_.mode == ScreenMode::Graphics && drawn_.ShowsCharacter(cell, character, foreground_ & 15)) return false;
  return WriteCharacter(cell, character);
}

void Machine::PrintTextAnew(std::string_view utf8, bool endLine) {
  const PrintPlace at = cursor_;
  if (PutText(utf8)) Watch(shownPrints_.TextShown(at, utf8, cursor_.column, drawn_.Untouched()), at);
  if (endLine) NewLine();
}

void Machine::PrintNumberAnew(float value, bool endLine) {
  // The sign place, the digits and a blank, formed in place.
  std::array<char, 24> text{};
  text[0] = std::signbit(value) && value != 0.0f ? '-' : ' ';
  char* end = std::to_chars(&text[1], &text[text.size() - 1], static_cast<long long>(std::fabs(value))).ptr;
  *end++ = ' ';
  const PrintPlace at = cursor_;
  if (PutText(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())))) {
    Watch(shownPrints_.NumberShown(at, value, cursor_.column, drawn_.Untouched()), at);
  }
  if (endLine) NewLine();
}

bool Machine::PutText(std::string_view utf8) {
  // Converted character by character, so that no string is built. Only what was written counts as a change:
  // the status line and the pause message are mostly printed just as they already stand.
  bool shown = false;
  if (screen_.mode == ScreenMode::Graphics) {
    const auto ink = static_cast<std::uint8_t>(foreground_ & 15);
    // First, at one compare a character, the run that the row's cells already show.
    const std::size_t rowStart = CellIndex(cursor_.row, 1);
    int column = cursor_.column;
    const char* next = utf8.data();
    const char* const end = next + utf8.size();
    while (next != end && column <= kTextColumns) {
      auto character = static_cast<std::uint8_t>(*next);
      const char* after = next + 1;
      if (character >= 0x80) {
        std::string_view rest(next, static_cast<std::size_t>(end - next));
        character = TakeCp437BeyondAscii(rest);
        after = rest.data();
      }
      if (!drawn_.ShowsCharacter(rowStart + static_cast<std::size_t>(column - 1), character, ink)) break;
      next = after;
      ++column;
    }
    shown = next == end;
    utf8 = std::string_view(next, static_cast<std::size_t>(end - next));
    cursor_.column = column;
  }
  bool written = false;
  while (!utf8.empty()) written |= PutCharacter(TakeCp437(utf8));
  if (written) Changed();
  return shown;
}

bool Machine::WriteCharacter(std::size_t cell, std::uint8_t character) {
  if (screen_.mode == ScreenMode::Text) {
    const TextCell written{character, static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
    TextCell& shown = screen_.text[cell];
    if (shown == written) return false;
    shown = written;
    return true;
  }
  screen_.grid[cell] = character;
  // Each character replaces its whole cell: glyph in the text colour, the rest colour 0.
  const auto ink = static_cast<std::uint8_t>(foreground_ & 15);
  const Glyph& glyph = kFont[character];
  std::uint8_t* row =
      &screen_.pixels[cell / kTextColumns * kCellHeight * kScreenWidth + cell % kTextColumns * kCellWidth];
  for (int y = 0; y < kCellHeight; ++y, row += kScreenWidth) DrawGlyphRow(glyph[y], ink, 0, row);
  const long top = static_cast<long>(cell / kTextColumns) * kCellHeight;
  MarkRows(top, top + kCellHeight - 1);
  drawn_.CharacterDrawn(cell, character, ink);
  return true;
}

void Machine::ScrollTextUp() {
  if (screen_.mode == ScreenMode::Text) {
    std::copy(screen_.text.begin() + kTextColumns, screen_.text.end(), screen_.text.begin());
    std::fill(screen_.text.end() - kTextColumns, screen_.text.end(),
              TextCell{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)});
  } else {
    constexpr int band = kCellHeight * kScreenWidth;
    std::copy(screen_.pixels.begin() + band, screen_.pixels.end(), screen_.pixels.begin());
    std::fill(screen_.pixels.end() - band, screen_.pixels.end(), 0);
    std::copy(screen_.grid.begin() + kTextColumns, screen_.grid.end(), screen_.grid.begin());
    std::fill(screen_.grid.end() - kTextColumns, screen_.grid.end(), ' ');
    drawn_.Forget();
  }
  Changed();
}

std::string Machine::TakeKey(bool byTickPoll) {
  std::string key = keyboard_.Take();
  backend_.OnKeyTaken(Handed(), key, byTickPoll);
  return key;
}

void Machine::WaitForKeyInBuffer() {
  backend_.CheckInput(Handed());
  while (keyboard_.Empty()) {
    backend_.AwaitKey(Handed());
    clockFresh_ = false;
    drawsSinceTick_ = 0;
  }
}

std::string Machine::PollKey() {
  const bool tickPoll = nextPollIsTickPoll_;
  nextPollIsTickPoll_ = false;
  backend_.CheckInput(Handed());
  // As on most ticks: nothing typed, and the poll before found a key or came before the tick's delay.
  if (keyboard_.Empty() && !lastPollEmpty_) {
    lastPollEmpty_ = true;
    return {};
  }
  return PolledKey(tickPoll);
}

std::string Machine::PolledKey(bool tickPoll) {
  if (keyboard_.Empty()) {
    // Polling in a loop with nothing typed: the back end may wait a little for input.
    backend_.AwaitKeyBriefly(Handed());
    clockFresh_ = false;
    drawsSinceTick_ = 0;
    if (keyboard_.Empty()) return {};
  }
  lastPollEmpty_ = false;
  return TakeKey(tickPoll);
}

std::string Machine::WaitKey() {
  lastPollEmpty_ = false;
  nextPollIsTickPoll_ = false;
  if (keptScanCode_) {
    const char scanCode = *keptScanCode_;
    keptScanCode_.reset();
    return std::string(1, scanCode);
  }
  WaitForKeyInBuffer();
  std::string key = TakeKey(false);
  if (key.size() == 2) {
    // An extended key gives NUL now and its scan-code letter to the next WaitKey.
    keptScanCode_ = key[1];
    return std::string(1, '\0');
  }
  return key;
}

void Machine::EchoLine(int startRow, int startColumn, const std::string& line, std::size_t shownLength) {
  const std::size_t length = std::max(line.size(), shownLength);
  cursor_.row = startRow;
  cursor_.column = startColumn;
  // A tab shows as a blank; the blanks after the text wipe what a shorter line no longer covers.
  bool written = false;
  for (std::size_t i = 0; i < length; ++i) {
    written |= PutCharacter(i < line.size() ? (line[i] == '\t' ? ' ' : static_cast<std::uint8_t>(line[i])) : ' ');
  }
  if (written) Changed();
}

std::string Machine::ReadLine(std::string_view prompt) {
  lastPollEmpty_ = false;
  nextPollIsTickPoll_ = false;
  for (;;) {
    PrintText(prompt, false);
    if (cursor_.column > kTextColumns) NewLine();
    const int rows = TextRowsOf(screen_.mode);
    int startRow = cursor_.row;
    const int startColumn = cursor_.column;
    std::string line;
    std::size_t position = 0;
    std::size_t shown = 0;
    bool insert = false;
    for (;;) {
      lineWaiting_ = true;
      lineInsert_ = insert;
      struct EndOfWait {
        bool& waiting;
        ~EndOfWait() { waiting = false; }
      } endOfWait{lineWaiting_};
      WaitForKeyInBuffer();
      const std::string key = TakeKey(false);
      if (key == keys::kEnter) break;
      if (key == keys::kBackspace) {
        if (position > 0) line.erase(--position, 1);
      } else if (key == keys::kDelete) {
        if (position < line.size()) line.erase(position, 1);
      } else if (key == keys::kLeft) {
        if (position > 0) --position;
      } else if (key == keys::kRight) {
        if (position < line.size()) ++position;
      } else if (key == keys::kHome) {
        position = 0;
      } else if (key == keys::kEnd) {
        position = line.size();
      } else if (key == keys::kInsert) {
        insert = !insert;
      } else if (key.size() == 1 && (static_cast<std::uint8_t>(key[0]) >= 32 || key[0] == '\t')) {
        if (position < line.size() && !insert) {
          line[position++] = key[0];
        } else if (line.size() < kMaxLineLength) {
          line.insert(position++, 1, key[0]);
        }
      } else {
        continue;  // Esc, Up, Down and the like mean nothing here
      }
      // Scrolling while echoing moves the line's first row up; keep track so the next echo overwrites it.
      const long lastCell = (startColumn - 1) + static_cast<long>(std::max(line.size(), shown)) - 1;
      const int lastRow = startRow + static_cast<int>(lastCell / kTextColumns);
      if (lastRow > rows) {
        for (int i = 0; i < lastRow - rows; ++i) ScrollTextUp();
        startRow -= lastRow - rows;
      }
      EchoLine(startRow, startColumn, line, shown);
      shown = line.size();
      const long cell = (startColumn - 1) + static_cast<long>(position);
      cursor_.row = std::min(startRow + static_cast<int>(cell / kTextColumns), rows);
      cursor_.column = static_cast<int>(cell % kTextColumns) + 1;
    }
    // Enter leaves the cursor after the typed text and then starts the next row.
    const long end = (startColumn - 1) + static_cast<long>(line.size());
    cursor_.row = std::min(startRow + static_cast<int>(end / kTextColumns), rows);
    cursor_.column = static_cast<int>(end % kTextColumns) + 1;
    if (end > 0 && end % kTextColumns == 0 && !line.empty()) {
      cursor_.row = std::min(startRow + static_cast<int>((end - 1) / kTextColumns), rows);
      cursor_.column = kTextColumns + 1;
    }
    NewLine();
    if (auto value = ParseInputValue(line)) return Cp437ToUtf8(*value);
    PrintText("Redo from start", true);
  }
}

void Machine::EndProgram() {
  backend_.OnProgramEnd(Handed());
  throw ProgramEnded{};
}

}  // namespace vk
