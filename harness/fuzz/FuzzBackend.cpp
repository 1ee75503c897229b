// The fuzz back end: input bytes decoded into keys, quiet stretches and clock changes, within fixed bounds.
#include "harness/fuzz/FuzzBackend.h"

#include <array>
#include <vector>

#include "harness/eyes/ScreenReading.h"
#include "platform/Keyboard.h"
#include "platform/Machine.h"
#include "platform/ProgramEnd.h"

namespace vk::fuzz {
namespace {

constexpr std::uint8_t kAnyCharByte = 0xBE;
constexpr std::uint8_t kAnyExtendedByte = 0xBF;
constexpr std::uint8_t kFirstEventByte = 0xC0;
constexpr int kDay = 8'640'000;

constexpr std::array<std::uint64_t, 16> kQuietTicks{1, 2, 3, 5, 8, 13, 20, 30, 50, 80, 120, 200, 300, 500, 1000, 2000};
constexpr std::array<int, 5> kClockSteps{0, 1, 3, 13, 9999};
constexpr std::array<std::uint64_t, 3> kPilotTicks{300, 1500, 6000};
// Midnight and the moments around it, noon, and times whose seeds differ in few bits.
constexpr std::array<int, 8> kMoments{0, kDay - 1, kDay - 37, 1, 12 * 360'000, 6 * 360'000 + 1, 3'276'800, 8'388'608};
constexpr std::array<std::size_t, 16> kRepeats{2, 3, 4, 6, 8, 16, 32, 64, 100, 128, 255, 256, 500, 1000, 2000, 10000};

std::string Ordinary(char c) {
  return std::string(1, c);
}

// The alphabet, each key as often as it should come up: the keys that mean something on some screen win.
const std::vector<std::string>& Alphabet() {
  static const std::vector<std::string> alphabet = [] {
    std::vector<std::string> keys;
    auto add = [&keys](const std::string& key, int weight) {
      for (int i = 0; i < weight; ++i) keys.push_back(key);
    };
    for (const std::string& arrow : {keys::kUp, keys::kDown, keys::kLeft, keys::kRight}) add(arrow, 10);
    add(keys::kEnter, 20);
    add(keys::kEsc, 6);
    for (char digit = '0'; digit <= '9'; ++digit) add(Ordinary(digit), 2);
    for (const char letter : {'H', 'h', 'P', 'p', 'K', 'k', 'E', 'e'}) add(Ordinary(letter), 3);
    add(" ", 5);
    add(keys::kBackspace, 4);
    for (const std::string& edit : {keys::kDelete, keys::kInsert, keys::kHome, keys::kEnd, keys::kTab}) add(edit, 2);
    for (const char letter : std::string_view("abcdfgijlmnoqrstuvwxyz")) add(Ordinary(letter), 1);
    for (const char finnish : {'\x84', '\x94', '\x8E', '\x99'}) add(Ordinary(finnish), 2);  // ä ö Ä Ö
    add(",", 4);
    add("\"", 4);
    add(".", 1);
    add("-", 1);
    return keys;
  }();
  return alphabet;
}

}  // namespace

FuzzBackend::FuzzBackend(const std::uint8_t* data, std::size_t size, FuzzLimits limits)
    : data_(data), size_(size), limits_(limits) {}

void FuzzBackend::MoveClock(std::uint64_t hundredths) {
  clock_ = static_cast<int>((static_cast<std::uint64_t>(clock_) + hundredths) % kDay);
}

void FuzzBackend::Press(Console console, const std::string& key) {
  if (++keys_ > limits_.keys) throw SessionClosed{};
  console.keys.Press(key);
}

bool FuzzBackend::ReadKey(std::string& key) {
  if (next_ >= size_) return false;
  const std::uint8_t byte = data_[next_++];
  if (byte == kAnyCharByte || byte == kAnyExtendedByte) {
    if (next_ >= size_) return false;
    const char code = static_cast<char>(data_[next_++]);
    // An ordinary key is never NUL: that byte starts an extended key.
    key = byte == kAnyExtendedByte ? std::string{'\0', code} : Ordinary(code == '\0' ? '\x01' : code);
    return true;
  }
  const std::vector<std::string>& alphabet = Alphabet();
  key = alphabet[(byte % kAnyCharByte) * alphabet.size() / kAnyCharByte];
  return true;
}

bool FuzzBackend::NextEvent(Console console) {
  if (next_ >= size_) return false;
  const std::uint8_t byte = data_[next_];
  if (byte < kFirstEventByte) {
    std::string key;
    if (!ReadKey(key)) return false;
    Press(console, key);
    return true;
  }
  ++next_;
  switch (byte >> 4) {
    case 0xC: quietTicks_ = kQuietTicks[byte & 15]; return true;
    case 0xD:
      if (byte >= 0xD8) {
        clock_ = kMoments[byte & 7];
      } else if (byte >= 0xD5) {
        pilotTicks_ = kPilotTicks[byte - 0xD5];
      } else {
        clockStep_ = kClockSteps[byte & 7];
      }
      return true;
    case 0xE: {
      std::string key;
      if (!ReadKey(key)) return false;
      for (std::size_t i = 0; i < kRepeats[byte & 15]; ++i) Press(console, key);
      return true;
    }
    default: {
      const int count = (byte & 15) + 2;
      for (int i = 0; i < count; ++i) {
        std::string key;
        if (!ReadKey(key)) return false;
        Press(console, key);
      }
      return true;
    }
  }
}

bool FuzzBackend::PilotAnswers(Console console) {
  if (pilotTicks_ == 0) return false;
  if (console.screen.mode == ScreenMode::Text) {
    pilotTicks_ = 0;  // the game is over: the input takes the menus
    return false;
  }
  // A level start, the game over, or a pause or quit prompt opened by keys left in the buffer.
  Press(console, eyes::QuitPromptShown(console.screen) ? "e" : " ");
  return true;
}

void FuzzBackend::AwaitAnyKey(Console console) {
  if (++keyWaits_ > limits_.keyWaits) throw SessionClosed{};
  // A player takes a moment to reach for a key; a quiet stretch asked for here is only time passing.
  MoveClock(37);
  while (console.keys.Empty()) {
    if (PilotAnswers(console)) break;
    if (!NextEvent(console)) throw SessionClosed{};
    if (quietTicks_ > 0) {
      MoveClock(quietTicks_ * static_cast<std::uint64_t>(clockStep_ + 1));
      quietTicks_ = 0;
    }
  }
}

void FuzzBackend::SpendTickDelay(Console console, float) {
  if (++ticks_ > limits_.ticks) throw SessionClosed{};
  MoveClock(static_cast<std::uint64_t>(clockStep_));
  pilot_.TickSpent(*machine_);
  if (quietTicks_ > 0) {
    --quietTicks_;
    return;
  }
  if (pilotTicks_ > 0) {
    --pilotTicks_;
    if (console.keys.Empty()) {
      if (const std::string key = pilot_.Steer(*machine_); !key.empty()) Press(console, key);
    }
    return;
  }
  if (!NextEvent(console)) throw SessionClosed{};
}

void FuzzBackend::OnRunawayDraws(Console) {
  // An apple that cannot be placed while the clock stands still: the real program would spin here for good.
  throw SessionClosed{};
}

}  // namespace vk::fuzz
