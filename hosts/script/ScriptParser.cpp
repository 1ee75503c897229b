// Reads the script format: one command a line, blank-separated words, quoted texts and comments.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "hosts/files/OutputName.h"
#include "hosts/script/MessageText.h"
#include "hosts/script/NumberText.h"
#include "hosts/script/Script.h"
#include "hosts/script/ScriptLink.h"
#include "hosts/system/NativeFiles.h"
#include "platform/Cp437.h"
#include "platform/Keyboard.h"

namespace vk {
namespace {

// Turns a script's text, from a file or a link, into a list of typed commands. The text is taken
// line by line: each line is checked as UTF-8, split into words and turned into one command
// according to its first word. The quoted flag travels with a word because later steps treat a
// quoted text and a bare word differently. The first error throws, so a half-read script is never
// returned.
struct Word {
  std::string text;
  bool quoted = false;
};

// Holds the place of one line, so that any step that finds an error in it can name the path and
// line number.
class LineReader {
 public:
  LineReader(const std::string& path, int line, ScriptErrorWitness witness)
      : path_(path), line_(line), witness_(witness) {}

  // A witness, when there is one, is given the error before the throw, so it learns of it ahead of
  // any unwinding.
  [[noreturn]] void Fail(const std::string& message) const {
    const ScriptError error{2, path_ + ":" + std::to_string(line_) + ": " + message};
    if (witness_ != nullptr) witness_(error);
    throw error;
  }

  // Words end at a blank or at #, and quoted texts lose their quotes and escapes. The line `press
  // "a b" Up # go` gives three words: press, a b (quoted) and Up. A blank or comment line gives
  // none.
  std::vector<Word> Split(std::string_view text) const {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#') {
        // Reached only outside quotes, so a # within a quoted text is an ordinary character.
        break;
      } else if (c == '"') {
        Word word{{}, true};
        ++i;
        for (;;) {
          if (i >= text.size()) Fail("a quoted text has no closing \"");
          if (text[i] == '"') break;
          if (text[i] == '\\') {
            if (i + 1 >= text.size() || (text[i + 1] != '"' && text[i + 1] != '\\')) {
              Fail("in a quoted text only \\\" and \\\\ may follow a backslash");
            }
            // Steps over the backslash, so the character after it is added as it stands and cannot
            // be taken for the closing quote.
            ++i;
          }
          word.text += text[i++];
        }
        ++i;
        if (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '#') {
          Fail("a quoted text must be followed by a blank");
        }
        words.push_back(std::move(word));
      } else {
        Word word;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '#') {
          if (text[i] == '"') Fail("a quote inside a word");
          word.text += text[i++];
        }
        words.push_back(std::move(word));
      }
    }
    return words;
  }

  // Fixed-width, since `long` has only 32 bits on some systems (the page's among them).
  std::int64_t Number(const Word& word, std::int64_t low, std::int64_t high, const char* what) const {
    // from_chars stops at the first character that is no digit and reports overflow as an error.
    // Hence "12x" fails because ptr is short of the end, an empty word or "+5" fails as no number,
    // and a value too big for 64 bits fails before the range is looked at.
    std::int64_t value = 0;
    const char* end = word.text.data() + word.text.size();
    const auto [ptr, error] = std::from_chars(word.text.data(), end, value);
    if (word.quoted || error != std::errc{} || ptr != end || value < low || value > high) {
      Fail(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
           ", not \"" + ForMessage(word.text) + "\"");
    }
    return value;
  }

 private:
  // A reference, so the path must outlive the reader.
  const std::string& path_;
  int line_;
  ScriptErrorWitness witness_;
};

// The time as hundredths of a second since midnight: 12:30:05.25 is ((12 * 60 + 30) * 60 + 5) *
// 100 + 25 = 4500525.
int ParseClock(const LineReader& reader, const std::string& text) {
  // HH:MM:SS.CC
  int parts[4] = {0, 0, 0, 0};
  const char separators[3] = {':', ':', '.'};
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    // Exactly two digits, which also keeps the two reads below inside the text.
    if (pos - start != 2) reader.Fail("the time must be HH:MM:SS.CC, not \"" + ForMessage(text) + "\"");
    parts[i] = (text[start] - '0') * 10 + (text[start + 1] - '0');
    if (i < 3) {
      if (pos >= text.size() || text[pos] != separators[i]) {
        reader.Fail("the time must be HH:MM:SS.CC, not \"" + ForMessage(text) + "\"");
      }
      ++pos;
    }
  }
  // The hundredths need no check of their own: two digits cannot pass 99. The greatest result is
  // therefore 8639999.
  if (pos != text.size() || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) {
    reader.Fail("the time must be HH:MM:SS.CC from 00:00:00.00 to 23:59:59.99, not \"" + ForMessage(text) + "\"");
  }
  return ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 100 + parts[3];
}

// Appends the keys of all the words to one string of key codes. An ordinary key is one byte; an
// extended key is a zero byte and then its code.
void ParseKeys(const LineReader& reader, const std::vector<Word>& words, ScriptCommand& command) {
  if (words.size() < 2) reader.Fail("press needs at least one key");
  for (std::size_t i = 1; i < words.size(); ++i) {
    const Word& word = words[i];
    // Only a bare word has this meaning: a quoted "Char:65" is typed out letter by letter.
    if (!word.quoted && (word.text.rfind("Char:", 0) == 0 || word.text.rfind("Ext:", 0) == 0)) {
      // Keys that neither a name nor a quoted text can express, as recordings write them.
      const bool extended = word.text[0] == 'E';
      const Word number{word.text.substr(extended ? 4 : 5), false};
      // Char:0 is refused because a zero byte announces an extended key and would swallow the key
      // after it. Char:65 appends the byte 65; Ext:72 appends 0 and 72.
      const auto code = static_cast<char>(reader.Number(number, extended ? 0 : 1, 255, "the key code"));
      if (extended) command.keys += '\0';
      command.keys += code;
      continue;
    }
    if (!word.quoted) {
      bool found = false;
      // The name must match exactly, capitals included.
      for (const auto& [name, value] : KeyNames()) {
        if (name == word.text) {
          command.keys += value;
          found = true;
          break;
        }
      }
      if (!found) {
        std::string names;
        for (const auto& entry : KeyNames()) names += (names.empty() ? "" : ", ") + entry.first;
        reader.Fail("unknown key \"" + ForMessage(word.text) + "\" (key names: " + names +
                    ", Char:N, Ext:N; or a quoted text)");
      }
      continue;
    }
    if (word.text.empty()) reader.Fail("an empty quoted text has no keys");
    std::string_view rest = word.text;
    while (!rest.empty()) {
      const auto codePoint = DecodeUtf8(rest);
      if (!codePoint) reader.Fail("the quoted text is not valid UTF-8");
      // What a keyboard types as one ordinary key: printable ASCII and the Finnish letters.
      const bool typable = (*codePoint >= 0x20 && *codePoint < 0x7F) || *codePoint == U'ä' || *codePoint == U'ö' ||
                           *codePoint == U'Ä' || *codePoint == U'Ö';
      if (!typable) reader.Fail("a quoted text may hold only printable ASCII characters and ä, ö, Ä, Ö");
      // The optional is read without a test, which relies on the check above: each character let
      // through has a code in code page 437. Widening that set means making sure of this again.
      command.keys += static_cast<char>(*UnicodeToCp437(*codePoint));
    }
  }
}

// Needs at least one word, since the first is read at once; ParseScript skips lines that have
// none. Only the fields that belong to the command's kind are set, and the rest keep their
// defaults.
ScriptCommand ParseLine(const LineReader& reader, const std::vector<Word>& words, int line) {
  ScriptCommand command;
  command.line = line;
  const std::string& verb = words[0].text;
  // The count includes the command word itself, so `dump NAME` is 2.
  auto expectCount = [&](std::size_t count, const char* usage) {
    if (words.size() != count) reader.Fail(std::string("usage: ") + usage);
  };
  if (words[0].quoted) reader.Fail("a line must start with a command, not a quoted text");
  if (verb == "press") {
    command.kind = ScriptCommand::Kind::Press;
    ParseKeys(reader, words, command);
  } else if (verb == "clock") {
    command.kind = ScriptCommand::Kind::Clock;
    if (words.size() != 2 && words.size() != 3) reader.Fail("usage: clock HH:MM:SS.CC [+N]");
    command.clock = ParseClock(reader, words[1].text);
    if (words.size() == 3) {
      if (words[2].text.size() < 2 || words[2].text[0] != '+') reader.Fail("usage: clock HH:MM:SS.CC [+N]");
      // The quoted flag is carried over to the part after the plus sign, so that Number still
      // refuses a quoted step. The greatest step is one hundredth short of a full day.
      Word step{words[2].text.substr(1), words[2].quoted};
      command.clockStep = static_cast<int>(reader.Number(step, 0, 8639999, "the clock step"));
    }
  } else if (verb == "dump" || verb == "shot") {
    command.kind = verb == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Shot;
    expectCount(2, verb == "dump" ? "dump NAME" : "shot NAME.png");
    command.name = words[1].text;
    if (command.name.empty()) reader.Fail("the file name is empty");
    std::string why;
    if (!SplitOutputName(command.name, why)) reader.Fail("the file " + ForMessage(command.name) + " " + why);
    // The format's own ending, so that a picture can never take the name of a file of another kind.
    if (command.kind == ScriptCommand::Kind::Shot &&
        (command.name.size() < 4 || command.name.compare(command.name.size() - 4, 4, ".png") != 0)) {
      reader.Fail("the picture " + ForMessage(command.name) + " does not end in .png (shot NAME.png)");
    }
  } else if (verb == "expect") {
    if (words.size() < 2) reader.Fail("usage: expect mode|pixel|text|ended ...");
    const std::string& what = words[1].text;
    if (what == "mode") {
      command.kind = ScriptCommand::Kind::ExpectMode;
      expectCount(3, "expect mode text|graphics");
      if (words[2].text == "text") {
        command.mode = ScreenMode::Text;
      } else if (words[2].text == "graphics") {
        command.mode = ScreenMode::Graphics;
      } else {
        reader.Fail("usage: expect mode text|graphics");
      }
    } else if (what == "pixel") {
      command.kind = ScriptCommand::Kind::ExpectPixel;
      expectCount(5, "expect pixel X Y COLOUR");
      command.x = static_cast<int>(reader.Number(words[2], 0, kScreenWidth - 1, "X"));
      command.y = static_cast<int>(reader.Number(words[3], 0, kScreenHeight - 1, "Y"));
      command.colour = static_cast<int>(reader.Number(words[4], 0, 15, "COLOUR"));
    } else if (what == "text") {
      command.kind = ScriptCommand::Kind::ExpectText;
      expectCount(5, "expect text ROW COL \"TEXT\"");
      // Rows and columns count from 1 here, while the pixel coordinates above count from 0.
      command.row = static_cast<int>(reader.Number(words[2], 1, kGridRows, "ROW"));
      command.column = static_cast<int>(reader.Number(words[3], 1, kTextColumns, "COL"));
      if (!words[4].quoted) reader.Fail("the text of expect text must be quoted");
      std::string_view rest = words[4].text;
      while (!rest.empty()) {
        const auto codePoint = DecodeUtf8(rest);
        if (!codePoint) reader.Fail("the quoted text is not valid UTF-8");
        command.text += *codePoint;
      }
      // The text was decoded first, so this counts characters and not UTF-8 bytes. With 80
      // columns, two characters at column 79 give 78 + 2 = 80 and fit; a third would give 81.
      if (command.column - 1 + static_cast<std::int64_t>(command.text.size()) > kTextColumns) {
        reader.Fail("the text runs past column 80");
      }
    } else if (what == "ended") {
      command.kind = ScriptCommand::Kind::ExpectEnded;
      expectCount(2, "expect ended");
    } else {
      reader.Fail("unknown expectation \"" + ForMessage(what) + "\" (mode, pixel, text or ended)");
    }
  } else if (verb == "idle") {
    command.kind = ScriptCommand::Kind::Idle;
    expectCount(1, "idle");
  } else if (verb == "ticks") {
    command.kind = ScriptCommand::Kind::Ticks;
    expectCount(2, "ticks N");
    command.count = static_cast<std::uint64_t>(reader.Number(words[1], 1, std::int64_t{1'000'000'000'000}, "N"));
  } else if (verb == "wait") {
    command.kind = ScriptCommand::Kind::Wait;
    expectCount(2, "wait SECONDS");
    const std::string& text = words[1].text;
    const std::optional<double> seconds = DecimalNumber(text);
    // Written as a negated >= so that a NaN, for which each comparison is false, is refused along
    // with negative numbers.
    if (words[1].quoted || !seconds || !(*seconds >= 0) || *seconds > kWaitLimit) {
      reader.Fail("wait needs a number of seconds from 0 to " + std::to_string(static_cast<int>(kWaitLimit)) +
                  ", not \"" + ForMessage(text) + "\"");
    }
    command.seconds = *seconds;
  } else {
    reader.Fail("unknown command \"" + ForMessage(verb) + "\"");
  }
  return command;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays good. The order
// here is the order in which the message about an unknown key lists the names.
const std::vector<std::pair<std::string, std::string>>& KeyNames() {
  static const std::vector<std::pair<std::string, std::string>> names{
      {"Up", keys::kUp},
      {"Down", keys::kDown},
      {"Left", keys::kLeft},
      {"Right", keys::kRight},
      {"Enter", keys::kEnter},
      {"Esc", keys::kEsc},
      {"Space", " "},
      {"Tab", keys::kTab},
      {"Backspace", keys::kBackspace},
      {"Delete", keys::kDelete},
      {"Insert", keys::kInsert},
      {"Home", keys::kHome},
      {"End", keys::kEnd},
  };
  return names;
}

Script ParseScript(const std::string& text, const std::string& path, ScriptErrorWitness witness) {
  Script script;
  script.path = path;
  // Room for every command at once: growing the list as it fills would, for a moment, cost twice as much.
  std::size_t commands = 0;
  // lineStart goes false at a #, so the rest of a comment is not counted; counted stops a line
  // from being counted twice. "press Up", "# note" and "idle" on three lines make 2.
  bool lineStart = true, counted = false;
  for (const char c : text) {
    if (lineStart && !counted && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '#') {
      ++commands;
      counted = true;
    }
    if (c == '#') lineStart = false;
    if (c == '\n') lineStart = true, counted = false;
  }
  // The count is only a guess at the size, and is capped so that an overlong script reserves no
  // more than the limit before it is refused below.
  script.commands.reserve(std::min(commands, kScriptCommandLimit));
  std::string_view rest = text;
  int number = 0;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // Without a further newline `end` is npos, and substr then takes all that is left, so a last
    // line needs no newline.
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++number;
    const LineReader reader(path, number, witness);
    // Checked before the line is decoded and split, since a quoted text or a word copies its
    // characters.
    if (line.size() > kScriptLineLimit) {
      reader.Fail("the line is longer than " + std::to_string(kScriptLineLimit >> 20) +
                  " MiB, the most a line may hold");
    }
    if (number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a byte-order mark
    // The whole line is decoded, comments too, so bad bytes are refused even where no command
    // would read them. DecodeUtf8 shortens the view it is given, hence the copy.
    std::string_view check = line;
    while (!check.empty()) {
      if (!DecodeUtf8(check)) reader.Fail("the line is not valid UTF-8");
    }
    const std::vector<Word> words = reader.Split(line);
    // Such a line has already been numbered, so the numbers in messages match the lines of the
    // file.
    if (words.empty()) continue;
    // Tested before the command is added: a script with exactly the limit passes, and the first
    // command beyond it fails.
    if (script.commands.size() == kScriptCommandLimit) {
      reader.Fail("the script has more than " + std::to_string(kScriptCommandLimit) +
                  " commands, the most it may hold");
    }
    script.commands.push_back(ParseLine(reader, words, number));
  }
  return script;
}

// A path holding the link marker is never opened as a file.
Script ReadScriptFile(const std::string& path) {
  if (IsScriptLink(path)) return ReadScriptLink(path);
  const auto fail = [&path](const std::string& why) {
    throw ScriptError{2, path + ": cannot read the script file: " + why};
  };
  const int descriptor = OpenToRead(path);
  if (descriptor < 0) fail(errno == EISDIR ? "it is a folder" : std::strerror(errno));
  // Closes the descriptor on the return and on each throw below, including one from the parser.
  struct Closer {
    int descriptor;
    ~Closer() { CloseFile(descriptor); }
  } closer{descriptor};
  // Read in pieces up to the limit, so that an endless input (a device, a pipe) costs no more than a script may.
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const long count = ReadSome(descriptor, buffer, sizeof buffer);
    if (count < 0) fail(std::strerror(errno));
    if (count == 0) break;
    // Tested before appending, so the text never grows past the limit; at most one buffer more has
    // been read.
    if (text.size() + static_cast<std::size_t>(count) > kScriptSizeLimit) {
      throw ScriptError{2, path + ": the script file is larger than " + std::to_string(kScriptSizeLimit >> 20) +
                               " MiB, the most a script may hold"};
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return ParseScript(text, path);
}

}  // namespace vk
