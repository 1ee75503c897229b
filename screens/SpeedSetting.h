// The speed screen: shows the game speed as 1 (fastest) to 10 (slowest) and sets it from a typed entry.
#pragma once

#include "platform/Machine.h"

namespace vk {

// `speedDelay` is the busy-wait count per game tick; it is left alone or set to one of the table's values.
void AdjustSpeed(Machine& machine, float& speedDelay);

}  // namespace vk
