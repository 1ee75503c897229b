// The local time, as Linux and Windows tell it.
#pragma once

#include <ctime>

namespace vk {

// The calendar time `when` in the local time zone.
void LocalTime(std::time_t when, std::tm& local);
// The local time of day in hundredths of a second, 0 to 8,639,999 (a leap second stays within the day).
int LocalHundredths();

}  // namespace vk
