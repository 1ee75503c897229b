// Fuzz target: the whole program, headless, driven by keys and clock moves decoded from the input.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/MainMenu.h"
#include "harness/fuzz/FuzzBackend.h"
#include "platform/ProgramRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vk::fuzz::FuzzBackend backend(data, size);
  // The screen is a few hundred kilobytes: keep it off the stack.
  const auto machine = std::make_unique<vk::Machine>(backend);
  backend.Watch(*machine);
  vk::RunProgram(*machine, vk::MainMenu);
  return 0;
}
