// The machine's back end in a desktop window: keys from the player's keyboard, the local time, paced ticks.
#include "hosts/window/WindowBackend.h"

#include <time.h>

#include "platform/Machine.h"

namespace vk {

int WindowBackend::ReadClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int second = local.tm_sec < 59 ? local.tm_sec : 59;  // a leap second stays within the day
  return ((local.tm_hour * 60 + local.tm_min) * 60 + second) * 100 + static_cast<int>(now.tv_nsec / 10'000'000);
}

void WindowBackend::CheckInput(Machine& machine) {
  shell_.Look({machine.Keys(), machine.Screen()});
}

void WindowBackend::AwaitKey(Machine& machine) {
  shell_.AwaitKey({machine.Keys(), machine.Screen(), machine.WaitingLine()});
}

void WindowBackend::AwaitKeyBriefly(Machine& machine) {
  shell_.AwaitKeyBriefly({machine.Keys(), machine.Screen()});
}

void WindowBackend::SpendTickDelay(Machine& machine, float counts) {
  shell_.EndTick({machine.Keys(), machine.Screen()}, counts);
}

void WindowBackend::OnRunawayDraws(Machine& machine) {
  machine.InvalidateClock();
  // The program may spin here a long while: a close must still be seen.
  shell_.PumpEvents({machine.Keys(), machine.Screen()});
}

void WindowBackend::KeyDown(Keyboard& keys, const PressedKey& press) {
  if (!press.key.empty()) keys.Press(press.key);
}

}  // namespace vk
