// Tests that very long entries and huge bursts of keys are taken in stride, in bounded memory.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <string>

#include "app/MainMenu.h"
#include "platform/script/Script.h"
#include "platform/script/ScriptRun.h"

namespace {

// Peak resident memory of the whole test process so far; the sanitizers' own share included.
constexpr long kMemoryLimitMegabytes = 100;

long PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

std::string Repeat(const std::string& word, int times, const std::string& separator = "") {
  std::string out;
  out.reserve((word.size() + separator.size()) * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += (i ? separator : "") + word;
  return out;
}

int RunProgram(const std::string& text) {
  const vk::Script script = vk::ParseScript(text, "long-input.vks");
  return vk::RunScript(script, [](vk::Machine& machine) { vk::MainMenu(machine); });
}

// From the menu into the speed screen's entry line.
const std::string kToSpeedEntry =
    "idle\n"
    "press Up Up Enter\n"
    "idle\n"
    "press Enter\n"
    "idle\n";

TEST(LongInput, TenThousandCharacterSpeedEntry) {
  const std::string script =
      kToSpeedEntry +
      // Far more than the line holds: it fills what it can and takes no more, and the entry is no speed.
      "press \"" + Repeat("1", 10'000) + "\"\n"
      "idle\n"
      "expect text 9 1 \" Uusi nopeus: 111\"\n"
      "press Enter\n"
      "idle\n"
      "expect text 3 1 \" Nopeus on tällä hetkellä: 10 \"\n"
      // Typed, then all rubbed out again, then a real speed.
      "press Enter\n"
      "idle\n"
      "press \"" + Repeat("9", 10'000) + "\" " + Repeat("Backspace", 10'000, " ") + " \"1\" Enter\n"
      "idle\n"
      "expect text 3 1 \" Nopeus on tällä hetkellä: 1  \"\n"
      // A comma after the value: asked again, so often that the screen scrolls, and then a speed that fits.
      "press Enter\n"
      "idle\n"
      "press \"" + Repeat("1,", 5'000) + "\" Enter\n"
      "idle\n"
      "press \"3\" Enter\n"
      "idle\n"
      "expect text 3 1 \" Nopeus on tällä hetkellä: 3  \"\n";
  EXPECT_EQ(RunProgram(script), 0);
  EXPECT_LT(PeakResidentMegabytes(), kMemoryLimitMegabytes);
}

TEST(LongInput, HundredThousandKeysAtOnceInTheMenu) {
  // 100,000 Downs go round the six items to item 5.
  const std::string script =
      "idle\n"
      "press " + Repeat("Down", 100'000, " ") + " Enter\n"
      "idle\n"
      "expect text 1 1 \" Nopeuden säätö \"\n";
  EXPECT_EQ(RunProgram(script), 0);
  EXPECT_LT(PeakResidentMegabytes(), kMemoryLimitMegabytes);
}

TEST(LongInput, HundredThousandKeysAtOnceInAGame) {
  // One key per tick, one per level start and one for the game over; the menu drops the rest.
  const std::string script =
      kToSpeedEntry +
      "press \"1\" Enter Esc\n"  // the fastest speed, then back to the menu
      "idle\n"
      "press Enter\n"
      "idle\n"
      "expect mode graphics\n"
      "clock 10:00:00.00 +3\n"
      "press \"" + Repeat("h", 100'000) + "\"\n"
      "idle\n"
      "expect mode text\n"
      "expect text 4 25 \"  Pelaa\"\n";
  EXPECT_EQ(RunProgram(script), 0);
  EXPECT_LT(PeakResidentMegabytes(), kMemoryLimitMegabytes);
}

}  // namespace
