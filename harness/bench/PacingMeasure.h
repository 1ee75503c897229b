// Tick pacing, measured on any desktop window's play back end: ticks that draw what a game tick draws.
#pragma once

#include "hosts/shell/PlayBackend.h"

namespace vk::bench {

// Runs 500 ticks at speed 10 and at speed 1 and prints each one's figures (target, median, error, processor,
// frames, the oldest picture shown, how late bare sleeps wake), and the display's refresh.
void MeasurePacing(PlayBackend& backend, int refreshRate);

}  // namespace vk::bench
