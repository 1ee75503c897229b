// Fuzz target: the script parser on arbitrary bytes; a rejected script is fine, anything else must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "hosts/files/OutputName.h"
#include "hosts/script/Script.h"
#include "platform/ScreenState.h"

namespace {

// What every accepted command promises the runner, checked so that a parser slip shows up as a crash.
void Check(bool holds) {
  // Unlike assert, abort still fires in builds that define NDEBUG.
  if (!holds) std::abort();
}

void CheckCommand(const vk::ScriptCommand& command) {
  using Kind = vk::ScriptCommand::Kind;
  Check(command.line >= 1);
  switch (command.kind) {
    case Kind::Press:
      Check(!command.keys.empty());
      command.ForEachKey([](const std::string& key) {
        Check(key.size() == 1 || key.size() == 2);
        // An extended key is NUL followed by its code, so a one-byte key must not be NUL or it
        // would read as the start of one.
        Check(key.size() == 2 ? key[0] == '\0' : key[0] != '\0');
      });
      break;
    case Kind::Clock:
      // Hundredths of a second within one day: the last value allowed, 8,639,999, is 23:59:59.99.
      Check(command.clock >= 0 && command.clock < 8'640'000);
      Check(command.clockStep >= 0 && command.clockStep < 8'640'000);
      break;
    case Kind::Dump:
    case Kind::Shot: {
      std::string why;
      Check(vk::SplitOutputName(command.name, why).has_value());
      Check(command.kind == Kind::Dump || command.name.ends_with(".png"));
      break;
    }
    case Kind::ExpectPixel:
      Check(command.x >= 0 && command.x < vk::kScreenWidth && command.y >= 0 && command.y < vk::kScreenHeight);
      Check(command.colour >= 0 && command.colour <= 15);
      break;
    case Kind::ExpectText:
      Check(command.row >= 1 && command.row <= vk::kGridRows);
      // Columns count from 1, so text of 7 at column 25 ends at 24 + 7 = 31. Testing the column
      // first keeps a negative one from wrapping in the unsigned sum.
      Check(command.column >= 1 && command.column - 1 + command.text.size() <= std::size_t{vk::kTextColumns});
      break;
    case Kind::Ticks: Check(command.count >= 1); break;
    case Kind::Wait: Check(command.seconds >= 0 && command.seconds <= vk::kWaitLimit); break;
    case Kind::ExpectMode:
    case Kind::ExpectEnded:
    case Kind::Idle: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The explicit size keeps NUL bytes inside the input from cutting the text short.
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const vk::Script script = vk::ParseScript(text, "fuzz.vks");
    Check(script.path == "fuzz.vks");
    int lastLine = 0;
    for (const vk::ScriptCommand& command : script.commands) {
      Check(command.line > lastLine);
      lastLine = command.line;
      CheckCommand(command);
    }
  } catch (const vk::ScriptError& error) {
    // Only ScriptError counts as a rejection; any other exception leaves this function uncaught.
    Check(error.exitStatus == 2);
    Check(error.message.rfind("fuzz.vks:", 0) == 0);
  }
  return 0;
}
