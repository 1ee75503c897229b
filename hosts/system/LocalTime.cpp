// The local time, as Linux and Windows tell it.
#include "hosts/system/LocalTime.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vk {

void LocalTime(std::time_t when, std::tm& local) {
#ifdef _WIN32
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
}

int LocalHundredths() {
#ifdef _WIN32
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const int second = now.wSecond < 59 ? now.wSecond : 59;
  return ((now.wHour * 60 + now.wMinute) * 60 + second) * 100 + now.wMilliseconds / 10;
#else
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The second's place in the day is worked out once a second: the time zone's rules cost more than a tick
  // of play, which reads the clock.
  static thread_local std::time_t lastSecond = -1;
  static thread_local int secondHundredths = 0;
  if (now.tv_sec != lastSecond) {
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    const int second = local.tm_sec < 59 ? local.tm_sec : 59;
    secondHundredths = ((local.tm_hour * 60 + local.tm_min) * 60 + second) * 100;
    lastSecond = now.tv_sec;
  }
  return secondHundredths + static_cast<int>(now.tv_nsec / 10'000'000);
#endif
}

}  // namespace vk
