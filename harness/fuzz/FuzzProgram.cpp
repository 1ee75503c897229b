// Fuzz target: the whole program, headless, driven by keys and clock moves decoded from the input.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/MainMenu.h"
#include "harness/fuzz/FuzzBackend.h"
#include "platform/Machine.h"
#include "platform/ProgramEnd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vk::fuzz::FuzzBackend backend(data, size);
  // The screen is a few hundred kilobytes: keep it off the stack.
  const auto machine = std::make_unique<vk::Machine>(backend);
  try {
    vk::MainMenu(*machine);
  } catch (const vk::ProgramEnded&) {
  } catch (const vk::SessionClosed&) {
  }
  return 0;
}
