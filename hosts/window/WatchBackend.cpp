// Showing a script in the window at the game's own pace: its keys drive the program, the viewer only watches.
#include "hosts/window/WatchBackend.h"

#include "platform/Machine.h"
#include "platform/ProgramEnd.h"

namespace vk {

void WatchBackend::AwaitKey(Machine& machine) {
  // The script has the key ready; the viewer's own keys (a pause, Esc) are seen first.
  shell_.Hold({machine.Keys(), machine.Screen()}, {});
  ScriptBackend::AwaitKey(machine);
}

void WatchBackend::AwaitKeyBriefly(Machine& machine) {
  shell_.Hold({machine.Keys(), machine.Screen()}, {});
  ScriptBackend::AwaitKeyBriefly(machine);
}

void WatchBackend::SpendTickDelay(Machine& machine, float counts) {
  shell_.EndTick({machine.Keys(), machine.Screen()}, counts);
  ScriptBackend::SpendTickDelay(machine, counts);
}

void WatchBackend::HoldPicture(Machine& machine, double seconds) {
  shell_.Hold({machine.Keys(), machine.Screen()},
              std::chrono::duration_cast<WindowShell::Clock::duration>(std::chrono::duration<double>(seconds)));
}

void WatchBackend::KeyDown(Keyboard&, const PressedKey& press) {
  if (press.keycode == SDLK_SPACE && !press.repeat) {
    paused_ = !paused_;
  } else if (press.key == keys::kEsc) {
    throw SessionClosed{0};
  }
}

}  // namespace vk
