// Key reads: the buffer, WaitKey's kept scan code, and ReadLine's values, editing and echo.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/Machine.h"
#include "tests/unit/TestBackend.h"

namespace vk {
namespace {

// Key values to queue: an item starting with NUL is one extended key, any other item one key per character.
std::vector<std::string> Typed(std::initializer_list<std::string> items) {
  // An empty item adds no keys.
  std::vector<std::string> keys;
  for (const std::string& item : items) {
    // An extended key is NUL plus a scan code in one string; splitting it would turn it into two
    // separate keys.
    if (!item.empty() && item[0] == '\0') {
      keys.push_back(item);
    } else {
      for (const char c : item) keys.emplace_back(1, c);
    }
  }
  return keys;
}

// Keys reach the machine in two ways: Press puts them straight into its key buffer, where PollKey
// finds them, while Queue leaves them with the back end until the machine waits for a key.
class MachineKeys : public ::testing::Test {
 protected:
  void Queue(const std::vector<std::string>& keys) {
    backend.pending.insert(backend.pending.end(), keys.begin(), keys.end());
  }
  void Press(const std::string& key) { machine.Keys().Press(key); }
  // Rows and columns count from 1. The cells come back as raw code page bytes, so a result is
  // compared with code page text, not UTF-8.
  std::string Row(int row) const {
    std::string out;
    for (int column = 1; column <= kTextColumns; ++column) {
      out += static_cast<char>(machine.Screen().Cell(row, column).character);
    }
    return out;
  }

  // Declared before the machine, which is built from it, so it exists first and is destroyed last.
  test::TestBackend backend;
  Machine machine{backend};
};

// PollKey hands over an extended key whole, NUL and scan code together, where WaitKey needs two
// calls for it. An empty string means that no key is there.
TEST_F(MachineKeys, PollKeyTakesKeysInOrderAndNeverWaits) {
  Press("a");
  Press(keys::kUp);
  Press("H");
  EXPECT_EQ(machine.PollKey(), "a");
  EXPECT_EQ(machine.PollKey(), keys::kUp);
  EXPECT_EQ(machine.PollKey(), "H");  // a plain H is one character, not Up
  EXPECT_EQ(machine.PollKey(), "");
}

class MachineKeptScanCode : public MachineKeys, public ::testing::WithParamInterface<std::pair<std::string, char>> {};

// WaitKey gives an extended key in two parts: first a lone NUL, then the scan code it kept. For Up
// that is NUL, then "H".
TEST_P(MachineKeptScanCode, NextWaitKeyReturnsItAtOnce) {
  const auto& [key, scanCode] = GetParam();
  Queue({key});
  const auto before = machine.Screen().text;
  // Built from a count and a character, since the literal "\0" would become an empty string.
  EXPECT_EQ(machine.WaitKey(), std::string(1, '\0'));
  EXPECT_EQ(machine.WaitKey(), std::string(1, scanCode));  // no key queued: it must not wait
  EXPECT_EQ(machine.Screen().text, before);                // no echo
  EXPECT_THROW(machine.WaitKey(), test::OutOfKeys);        // kept once only
}

// The last is Ext:0, whose scan code is NUL: it is kept all the same.
INSTANTIATE_TEST_SUITE_P(ExtendedKeys, MachineKeptScanCode,
                         ::testing::Values(std::pair{keys::kUp, 'H'}, std::pair{keys::kDown, 'P'},
                                           std::pair{keys::kLeft, 'K'}, std::pair{keys::kRight, 'M'},
                                           std::pair{std::string{'\0', '\0'}, '\0'}),
                         [](const auto& info) {
                           // Test names must be printable and not empty, so the NUL scan code
                           // needs a written name.
                           return info.param.second ? std::string(1, info.param.second) : std::string("NUL");
                         });

// The second wait must therefore take Enter from the queue.
TEST_F(MachineKeys, OrdinaryKeyAtWaitKeyKeepsNothing) {
  Queue({"x", keys::kEnter});
  EXPECT_EQ(machine.WaitKey(), "x");
  EXPECT_FALSE(machine.HasKeptScanCode());
  EXPECT_EQ(machine.WaitKey(), keys::kEnter);
}

// The kept "P" belongs to WaitKey alone. It survives both an empty poll and one that finds a key.
TEST_F(MachineKeys, PollKeyNeitherSeesNorClearsTheKeptScanCode) {
  Queue({keys::kDown});
  machine.WaitKey();
  EXPECT_EQ(machine.PollKey(), "");
  Press("x");
  EXPECT_EQ(machine.PollKey(), "x");
  EXPECT_EQ(machine.WaitKey(), "P");
}

// Had ReadLine used the kept "M", it would have turned up in the value next to the 7.
TEST_F(MachineKeys, ReadLineNeitherSeesNorClearsTheKeptScanCode) {
  Queue({keys::kRight});
  machine.WaitKey();
  Queue(Typed({"7", keys::kEnter}));
  EXPECT_EQ(machine.ReadLine("? "), "7");
  EXPECT_EQ(machine.WaitKey(), "M");
}

// Fourteen columns wide, so what is typed after it starts in column 15.
constexpr std::string_view kPrompt = " Uusi nopeus: ";

// The value and the echo are held apart because they can differ: blanks are trimmed and quotes
// dropped from the value only, and a letter that takes one byte on screen takes two in UTF-8.
struct LineCase {
  const char* name;
  std::vector<std::string> keys;  // up to and including Enter
  std::string value;              // UTF-8
  std::string shown;              // code page 437, as echoed after the prompt
};

// GoogleTest finds this by the argument's type and prints the name in its messages instead of the
// raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class MachineReadLineValue : public MachineKeys, public ::testing::WithParamInterface<LineCase> {};

// Enter ends the entry without leaving a mark on its row and puts the cursor at the start of the
// next one, which stays blank. The echo takes the background colour set beforehand.
TEST_P(MachineReadLineValue, ReturnsTheValueAndEchoesTheLine) {
  const LineCase& c = GetParam();
  machine.SetColour(7, 9);
  machine.MoveCursor(9, 1);
  Queue(c.keys);
  EXPECT_EQ(machine.ReadLine(kPrompt), c.value);
  EXPECT_EQ(Row(9), std::string(kPrompt) + c.shown + std::string(80 - kPrompt.size() - c.shown.size(), ' '));
  for (std::size_t i = 0; i < kPrompt.size() + c.shown.size(); ++i) {
    EXPECT_EQ(machine.Screen().Cell(9, static_cast<int>(i) + 1).background, 9) << "column " << i + 1;
  }
  EXPECT_EQ(Row(10), std::string(80, ' '));
  EXPECT_EQ(machine.CursorRow(), 10);
  EXPECT_EQ(machine.CursorColumn(), 1);
}

using namespace keys;

// Blanks around an entry are dropped, but those between quotes are kept, as is a comma there. A
// missing closing quote is accepted, and the value then runs to the end of the line.
INSTANTIATE_TEST_SUITE_P(Values, MachineReadLineValue,
                         ::testing::Values(LineCase{"Empty", {kEnter}, "", ""},
                                           LineCase{"BlanksAround", Typed({"  10  ", kEnter}), "10", "  10  "},
                                           LineCase{"LeadingTab", Typed({"\t 7", kEnter}), "7", "  7"},
                                           LineCase{"OnlyBlanks", Typed({"   ", kEnter}), "", "   "},
                                           LineCase{"QuotedComma", Typed({"\"a,b\"", kEnter}), "a,b", "\"a,b\""},
                                           LineCase{"QuotedKeepsBlanks", Typed({" \" x \"  ", kEnter}), " x ",
                                                    " \" x \"  "},
                                           LineCase{"UnclosedQuote", Typed({"\"abc", kEnter}), "abc", "\"abc"},
                                           LineCase{"BlankInside", Typed({"1 x", kEnter}), "1 x", "1 x"},
                                           LineCase{"FinnishLetter", Typed({"\x84\x94", kEnter}), "äö", "\x84\x94"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One expected text is enough here: no case has outer blanks or quotes, so the value and the echo
// are the same.
struct EditCase {
  const char* name;
  std::vector<std::string> keys;  // before Enter
  std::string value;
};

void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class MachineReadLineEditing : public MachineKeys, public ::testing::WithParamInterface<EditCase> {};

TEST_P(MachineReadLineEditing, KeysEditTheLine) {
  const EditCase& c = GetParam();
  machine.MoveCursor(9, 1);
  Queue(c.keys);
  Queue({keys::kEnter});
  EXPECT_EQ(machine.ReadLine(kPrompt), c.value);
  // The echo shows the edited line, with what a shorter line no longer covers wiped.
  EXPECT_EQ(Row(9), std::string(kPrompt) + c.value + std::string(80 - kPrompt.size() - c.value.size(), ' '));
}

// Typing overwrites until Insert switches the mode, and a second Insert switches it back. After
// "abc" and two Lefts the cursor stands on b, so X gives "aXc". Typing past the end appends, and
// moves or deletions beyond either end do nothing.
INSTANTIATE_TEST_SUITE_P(
    EditKeys, MachineReadLineEditing,
    ::testing::Values(EditCase{"Backspace", Typed({"abc", kBackspace}), "ab"},
                      EditCase{"BackspaceAll", Typed({"abc", kBackspace, kBackspace, kBackspace, kBackspace}), ""},
                      EditCase{"BackspaceAfterLeft", Typed({"abc", kLeft, kBackspace}), "ac"},
                      EditCase{"BackspaceAtStart", Typed({"abc", kHome, kBackspace}), "abc"},
                      EditCase{"DeleteAtHome", Typed({"abc", kHome, kDelete}), "bc"},
                      EditCase{"DeleteAtEnd", Typed({"abc", kDelete}), "abc"},
                      EditCase{"LeftThenTypeOverwrites", Typed({"abc", kLeft, kLeft, "X"}), "aXc"},
                      EditCase{"LeftStopsAtStart", Typed({"ab", kLeft, kLeft, kLeft, "X"}), "Xb"},
                      EditCase{"RightStopsAtEnd", Typed({"ab", kHome, kRight, kRight, kRight, "c"}), "abc"},
                      EditCase{"HomeThenEnd", Typed({"abc", kHome, kEnd, "d"}), "abcd"},
                      EditCase{"InsertInserts", Typed({"abc", kHome, kInsert, "XY"}), "XYabc"},
                      EditCase{"InsertTwiceOverwrites", Typed({"abc", kHome, kInsert, kInsert, "X"}), "Xbc"},
                      EditCase{"OverwritePastEndAppends", Typed({"ab", kLeft, "XYZ"}), "aXYZ"},
                      EditCase{"OtherKeysIgnored", Typed({"a", kEsc, kUp, kDown, "b"}), "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RedoCase {
  const char* name;
  std::string rejected;
};

void PrintTo(const RedoCase& c, std::ostream* os) {
  *os << c.name;
}

class MachineReadLineRedo : public MachineKeys, public ::testing::WithParamInterface<RedoCase> {};

// A refused entry uses up two rows, its own and the message's. Starting on row 9, the message is
// on 10, the repeated prompt on 11 and the cursor ends on 12. Only the second entry is returned.
TEST_P(MachineReadLineRedo, WritesRedoFromStartAndAsksAgainOnTheNextRow) {
  machine.SetColour(7, 9);
  machine.MoveCursor(9, 1);
  Queue(Typed({GetParam().rejected, keys::kEnter, "5", keys::kEnter}));
  EXPECT_EQ(machine.ReadLine(kPrompt), "5");
  const std::string& rejected = GetParam().rejected;
  EXPECT_EQ(Row(9), std::string(kPrompt) + rejected + std::string(80 - kPrompt.size() - rejected.size(), ' '));
  EXPECT_EQ(Row(10), "Redo from start" + std::string(65, ' '));
  EXPECT_EQ(machine.Screen().Cell(10, 1).background, 9);
  EXPECT_EQ(Row(11), std::string(kPrompt) + "5" + std::string(80 - kPrompt.size() - 1, ' '));
  EXPECT_EQ(machine.CursorRow(), 12);
}

// Refused are a comma outside quotes, even with nothing after it, and anything but blanks after a
// closing quote.
INSTANTIATE_TEST_SUITE_P(Entries, MachineReadLineRedo,
                         ::testing::Values(RedoCase{"CommaAfterNumber", "1,2"}, RedoCase{"TrailingComma", "1,"},
                                           RedoCase{"OnlyComma", ","}, RedoCase{"TextAfterQuote", "\"x\" y"},
                                           RedoCase{"CommaAfterQuote", "\"x\","}),
                         [](const auto& info) { return std::string(info.param.name); });

// A back end that notes, at each wait for a key, where it is told that ReadLine puts the next character.
class EntryWatchingBackend : public test::TestBackend {
 public:
  // One element per wait, empty when the machine is not reading a line.
  std::vector<std::optional<LineEntry>> seen;
  void AwaitKey(Console console) override {
    // Noted before the base class deals with the wait, so it shows the state before the next key
    // has acted.
    seen.push_back(console.line);
    TestBackend::AwaitKey(console);
  }
};

// The line entry must be absent before ReadLine, after it and during a plain WaitKey; otherwise a
// back end could show an entry position where no line is being typed.
TEST(MachineLineEntry, ToldOnlyWhileReadLineWaitsWithItsPositionAndInsertState) {
  EntryWatchingBackend backend;
  Machine machine(backend);
  machine.SetColour(7, 9);
  machine.MoveCursor(9, 1);
  EXPECT_EQ(machine.WaitingLine(), std::nullopt);
  backend.pending = {"1", "2", keys::kHome, keys::kInsert, "3", keys::kInsert, keys::kEnd, keys::kEnter, "x"};
  EXPECT_EQ(machine.ReadLine(kPrompt), "312");
  EXPECT_EQ(machine.WaitingLine(), std::nullopt);
  machine.WaitKey();  // not a line entry
  using Entry = LineEntry;
  // Each entry is row, column, insert state and the text colour set above. Nine keys make nine
  // waits: 1 and 2 move the column from 15 to 17, Home returns it to 15, Insert changes only the
  // flag, and the inserted 3 moves it to 16. End goes to 18, just past "312".
  const std::vector<std::optional<Entry>> expected = {
      Entry{9, 15, false, 7}, Entry{9, 16, false, 7}, Entry{9, 17, false, 7},
      Entry{9, 15, false, 7}, Entry{9, 15, true, 7},  Entry{9, 16, true, 7},
      Entry{9, 16, false, 7}, Entry{9, 18, false, 7}, std::nullopt,
  };
  EXPECT_EQ(backend.seen, expected);
}

}  // namespace
}  // namespace vk
